#pragma once
// The chord-diagram fonts "Korvella 01" to "Korvella 34", shipped in the data folder's
// "fonts" folder and made known to the program only (nothing is installed on the system).

#include <QString>

namespace kv::data {

// "Korvella " and the two digits of the number (1 to 34): 5 -> "Korvella 05".
QString diagramFontName(int number);

// Whether `family` names one of the 34 diagram fonts, in any letter case (Qt may report a
// family in another case than its file gives).
bool isDiagramFontFamily(const QString &family);

// The file of font `number` inside the fonts folder: "Korvella05.ttf".
QString diagramFontFileName(int number);

// Adds the 34 fonts of `fontsFolder` with QFontDatabase::addApplicationFont. Returns how many
// were added; *missing, when given, receives the file names that could not be loaded.
// Needs a QGuiApplication.
int loadDiagramFonts(const QString &fontsFolder, QString *missing = nullptr);

} // namespace kv::data
