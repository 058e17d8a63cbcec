#pragma once

// The caption catalogue's sections as the program's documentation gives them
// for a first run, written out here: each window's title first, then its
// labels' and buttons' captions in the order the window creates them.

namespace TestSupport {

inline constexpr char BarCodeFormSection[] = "[BarCodeForm]\n"
                                             "Caption=Orvane QR Code  Maker\n"
                                             "saveButton=&Save To File\n"
                                             "helpButton=&Help\n"
                                             "exitButton=&Exit\n"
                                             "copyButton=&Copy To Clipboard\n"
                                             "printButton=&Print\n"
                                             "previewButton=Pre&view\n"
                                             "Label7=Value:\n"
                                             "Label1=Scale:\n";

inline constexpr char PrintPreviewFormSection[] = "[PrintPreviewForm]\n"
                                                  "Caption=Print Form\n"
                                                  "Label11=Printer:\n"
                                                  "Label1=Print Page From:\n"
                                                  "Label2=To\n"
                                                  "zoomOut=Zoon out\n"
                                                  "zoomIn=Zoon In\n"
                                                  "uFirst=&First\n"
                                                  "uPrevious=Pre&v\n"
                                                  "uNext=&Next\n"
                                                  "uLast=&Last\n"
                                                  "Button1=&Close\n"
                                                  "printButton=&Print\n";

} // namespace TestSupport
