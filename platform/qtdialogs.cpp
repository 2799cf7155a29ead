/*
 * Carries out each dialog request on a modal Qt dialog and translates between the service's own
 * types and Qt's. A message box request passes through standardButtons and boxIcon on the way in
 * and answerOf on the way out. Opening and saving share runFileDialog and differ there by one
 * flag. Every call blocks in exec() until the user is done, so the caller has its answer on
 * return.
 */
#include "qtdialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::StandardButtons standardButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return QMessageBox::Ok;
    case MsgButtons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer answerOf(QMessageBox::StandardButton button, MsgButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return MsgAnswer::OK;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    // NoButton lands here, which is what QMessageBox reports when no button was clicked; the set
    // of buttons shown then decides the answer.
    default: break;
    }
    // Closed without a button: what closing means for these buttons.
    switch (buttons) {
    case MsgButtons::OK: return MsgAnswer::OK;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    default: return MsgAnswer::Cancel;
    }
}

// "Korvella Notations (*.kvn)" + "*.kvn" -> a Qt name filter that shows the description and
// matches the patterns.
QString qtFilter(const QString &description, const QString &pattern)
{
    // Qt separates globs with spaces where the request uses semicolons: "Text" with "*.txt;*.rtf"
    // becomes "Text (*.txt *.rtf)". A description that already ends in the same bracketed globs is
    // kept, so they don't appear twice.
    QString globs = pattern;
    globs.replace(QLatin1Char(';'), QLatin1Char(' '));
    globs = globs.simplified();
    if (description.endsWith(QLatin1Char('(') + globs + QLatin1Char(')')))
        return description;
    return description + QStringLiteral(" (") + globs + QLatin1Char(')');
}

FileDialogResult runFileDialog(QWidget *parent, const FileDialogRequest &request, bool save)
{
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save && !request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);

    QStringList filters;
    for (const auto &pair : splitDialogFilter(request.filter))
        filters.append(qtFilter(pair.first, pair.second));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1 and the list from 0. With two filters, 2 selects
        // filters.at(1), while 0 or 3 falls back to the first, which keeps at() within range.
        const int index = request.filterIndex >= 1 && request.filterIndex <= filters.size()
                ? request.filterIndex : 1;
        dialog.selectNameFilter(filters.at(index - 1));
    }
    if (!request.initialFolder.isEmpty() && QFileInfo(request.initialFolder).isDir())
        dialog.setDirectory(request.initialFolder);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);

    // As constructed, the result already means cancelled, so the early return needs no further
    // setup.
    FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.accepted = true;
    result.fileName = QDir::fromNativeSeparators(dialog.selectedFiles().constFirst());
    // Qt hands back the chosen filter as text, so its number is found by comparing strings: a
    // match at position 1 is reported as 2. Without filters nothing matches and 1 is returned; of
    // two identical filters the first is reported.
    const int chosen = filters.indexOf(dialog.selectedNameFilter());
    result.filterIndex = chosen >= 0 ? chosen + 1 : 1;
    return result;
}

} // namespace

MsgAnswer QtDialogService::messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                                      const QString &title)
{
    QMessageBox box(boxIcon(icon), title.isEmpty() ? AppTitle : title, text,
                    standardButtons(buttons), m_parent);
    // Escape and the window's close control then count as a click on Cancel.
    if (buttons == MsgButtons::YesNoCancel || buttons == MsgButtons::OKCancel
        || buttons == MsgButtons::RetryCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // clickedButton() has a meaning only after exec() has returned.
    return answerOf(box.standardButton(box.clickedButton()), buttons);
}

FileDialogResult QtDialogService::openFile(const FileDialogRequest &request)
{
    return runFileDialog(m_parent, request, false);
}

FileDialogResult QtDialogService::saveFile(const FileDialogRequest &request)
{
    return runFileDialog(m_parent, request, true);
}

ColorDialogResult QtDialogService::chooseColor(const QColor &initial)
{
    QColorDialog dialog(initial, m_parent);
    ColorDialogResult result;
    // After a cancel the colour stays invalid and is not the initial one, so callers must test
    // accepted before using it.
    if (dialog.exec() == QDialog::Accepted) {
        result.accepted = true;
        result.color = dialog.selectedColor();
    }
    return result;
}
