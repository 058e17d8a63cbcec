#pragma once

#include <QString>

#include <string_view>

class QObject;
class QWidget;

namespace Captions {

class TLForm;

/// The caption catalogue of an executable: its full path with the extension
/// replaced by ".INI" (added when the name has none).
QString catalogPathFor(const QString &executablePath);

/// The caption catalogue of the running program.
QString defaultCatalogPath();

/// True when the component's class, or one of its ancestors, is named exactly
/// `className`, walking from the class itself up to the root. Components of
/// ours declare their ancestry; for others the Qt class chain counts.
bool isKindOf(const QObject *component, std::string_view className);

/// True for the components whose captions the catalogue keeps: labels
/// (TCustomLabel), button controls (TButtonControl) and gradient buttons
/// (TXiButton).
bool hasCatalogueCaption(const QObject *component);

/// Sets the window's title and its components' captions from the catalogue,
/// section = the window's name, key "Caption" = the title, keys = component
/// names; the current texts are the defaults; then names the labelled
/// controls (nameLabelledControls). Creates nothing.
void applyCaptions(TLForm &window);

/// Gives each control that a label leads to (its buddy) the label's caption,
/// without "&", as its accessible name.
void nameLabelledControls(QWidget &window);

/// Writes the window's title and its components' captions to the catalogue in
/// one rewrite of the file, in the order the window owns the components.
/// @throws Base::UserError "Unable to write to <catalogue path>"
void storeCaptions(TLForm &window);

} // namespace Captions
