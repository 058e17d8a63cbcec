#include "toolkit/NullServices.h"

#include <QPrinter>

namespace Toolkit {

void NullMessages::displayError(const QString &title, const QString &text)
{
    titles << title;
    errors << text;
}

void NullMessages::displayMessage(const QString &title, const QString &text)
{
    titles << title;
    messages << text;
}

std::optional<QString> NullFileDialog::getSaveFileName(const Request &request)
{
    requests << request;
    std::optional<QString> answer;
    if (!answers.empty()) {
        answer.swap(answers.front());
        answers.pop_front();
    }
    return answer;
}

std::unique_ptr<QPrinter> NullPrinters::openPrinter(const QString &name)
{
    if (refuse || folder.isEmpty() || !names.contains(name))
        return nullptr;
    jobs << name;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(folder + QStringLiteral("/job%1.pdf").arg(jobs.size()));
    return printer;
}

NullServices::NullServices(const QString &catalogPath)
    : services{messages, fileDialog, clipboard, shell, printers,
               [this](QWidget &window) {
                   ++modalRuns;
                   if (onModal)
                       onModal(window);
               },
               catalogPath, QString()}
{
}

} // namespace Toolkit
