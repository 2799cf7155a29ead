// Form1's File menu: New, Open, the recent files, Save, Save As, Exit, the save prompt and
// closing the window.

#include "form1.h"

#include "frmtxt.h"
#include "inisettings.h"
#include "paths.h"
#include "richtextbox.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The order matters: OpenDocument counts these entries from 1 (kvn 1, rtf 2, txt 3) and reads a
// chosen 3 as a request for the plain text import.
const QString OpenFilter = QStringLiteral(
    "Korvella Notations (*.kvn)|*.kvn|Rich Text Files (*.rtf)|*.rtf|Text Documents (*.txt)|*.txt");
// No plain text entry here, so the numbers Save As sets for this list differ from Open's: 1 is
// kvn, 2 is rtf.
const QString SaveFilter =
    QStringLiteral("Korvella Notations (*.kvn)|*.kvn|Rich Text Files (*.rtf)|*.rtf");
const QString CrLf = QStringLiteral("\r\n");

} // namespace

// Only asks; saving or discarding is left to the caller. The question names the file when the
// document has one.
MsgAnswer Form1::SavePrompt()
{
    const QString text = m_currentFile.isEmpty()
        ? QStringLiteral("Save changes to Chord Notation?")
        : QStringLiteral("Save changes to ") + ExtractFileName(m_currentFile) + QStringLiteral("?");
    const MsgAnswer answer =
        dlg().messageBox(text, MsgButtons::YesNoCancel, MsgIcon::None, QStringLiteral(" Korvella"));
    // Any answer other than Yes or No counts as Cancel, so the callers' default branches need to
    // handle just one case, in which the document is kept.
    if (answer != MsgAnswer::Yes && answer != MsgAnswer::No)
        return MsgAnswer::Cancel;
    return answer;
}

// ---------------------------------------------------------------- closing

bool Form1::Form_QueryUnload()
{
    // An empty history alone does not end at once: when no snapshot could be made, the
    // document may still hold unsaved text. Only an empty one has nothing to lose.
    if (!ModifiedFlag() || (m_undo.empty() && documentEmpty())) {
        // False lets the window close; true keeps it open.
        endProcess();
        return false;
    }
    bool cancel = false;
    switch (SavePrompt()) {
    case MsgAnswer::Yes:
        // Set even when the save will succeed: SaveAndEnd ends the program itself then, and after
        // a failed or cancelled save the window has to stay with its text.
        cancel = true;
        SaveAndEnd();
        break;
    case MsgAnswer::No:
        endProcess();
        return false;
    default:
        cancel = true;
        break;
    }
    if (cancel && !m_ending)
        writeRegistryPaths();
    return cancel;
}

void Form1::writeRegistryPaths()
{
    // Written for the record only; the program never reads them back.
    SaveSetting(AppTitle, QStringLiteral("Paths"), QStringLiteral("Lastsaved"), m_lastSaveDir);
    SaveSetting(AppTitle, QStringLiteral("Paths"), QStringLiteral("LastOpened"), m_lastOpenDir);
    SaveSetting(AppTitle, QStringLiteral("Paths"), QStringLiteral("LastOpenedEXT"), m_lastOpenExt);
}

// The save commands return nothing, so the modified flag is their result: it is cleared only after
// a successful write. A failed write or a cancelled Save As leaves it set, and the program goes
// on.
void Form1::SaveAndEnd()
{
    mnuFileSave_Click();
    if (!ModifiedFlag())
        endProcess();
}

void Form1::mnuFileExit_Click()
{
    // Sends the window's close event instead of ending the process here, so the close can still be
    // refused.
    close();
}

// ---------------------------------------------------------------- New

void Form1::mnuFileNew_Click()
{
    if (!ModifiedFlag()) {
        rtftext->setText(QString());
        setWindowTitle(UntitledCaption);
        ResetEditor();
        // Without a file name the next Save turns into Save As, so the new document cannot be
        // written over the previous file.
        m_currentFile.clear();
        return;
    }
    switch (SavePrompt()) {
    case MsgAnswer::No:
        ResetEditor();
        break;
    case MsgAnswer::Yes:
        mnuFileSave_Click();
        // Still modified means the save failed or its dialog was cancelled; New is then given up
        // and the text stays.
        if (ModifiedFlag())
            return;
        ResetEditor();
        break;
    default:
        return;
    }
    // The old document's history goes first, then Backup runs on the fresh document, and the flag
    // is cleared last so that New ends unmodified.
    ClearUndo();
    setWindowTitle(UntitledCaption);
    Backup();
    disableUndoRedo();
    setModifiedFlag(false);
    m_currentFile.clear();
}

// ---------------------------------------------------------------- Open

void Form1::mnuFileOpen_Click()
{
    // An empty document has nothing to lose, so it is opened over without a question.
    if (documentEmpty())
        setModifiedFlag(false);
    // This first call gets as far as the dialog only for an unmodified document; otherwise
    // OpenDocument returns at its own flag check and the prompt below follows.
    OpenDocument();
    if (!ModifiedFlag())
        return;
    switch (SavePrompt()) {
    case MsgAnswer::Yes:
        mnuFileSave_Click();
        ResetKeyState();
        break;
    case MsgAnswer::No:
        setModifiedFlag(false);
        ResetKeyState();
        break;
    default:
        break;
    }
    // One test serves all three answers: No has cleared the flag, Yes has cleared it only if the
    // save succeeded, and Cancel leaves it set, so no dialog appears.
    if (!ModifiedFlag())
        OpenDocument();
}

void Form1::OpenDocument()
{
    ResetKeyState();
    // Unsaved changes are never replaced from here; the caller has to save or drop them first,
    // which clears the flag.
    if (ModifiedFlag())
        return;
    setModifiedFlag(false);
    if (m_lastOpenExt.isEmpty())
        m_lastOpenExt = QStringLiteral("kvn");
    // The first Open starts in the user's home folder.
    if (m_lastOpenDir.isEmpty())
        m_lastOpenDir = QDir::homePath();

    FileDialogRequest request;
    // The last extension preselects the filter whatever its case: "RTF" becomes "rtf" and gives 2.
    const QString ext = m_lastOpenExt.toLower();
    request.filterIndex = ext == QLatin1String("kvn") ? 1
                        : ext == QLatin1String("rtf") ? 2
                        : ext == QLatin1String("txt") ? 3
                                                      : 4;
    request.initialFolder = m_lastOpenDir;
    request.title = QStringLiteral(" Open");
    request.filter = OpenFilter;
    request.fileName = m_dialogFileName;
    request.confirmOverwrite = false;
    const FileDialogResult result = dlg().openFile(request);
    if (!result.accepted || result.fileName.isEmpty())
        return;

    const QString name = result.fileName;
    m_dialogFileName = name;
    // Remembered before the load, so the next Open starts in this folder even if this file cannot
    // be read.
    m_lastOpenDir = ExtractFolder(name);
    m_lastOpenExt = ExtractFileExt(name);
    ClearUndo();
    m_currentExt = ExtractFileExt(name);
    QString error;
    if (!LoadDocument(name, &error)) {
        showOpenFailure(name, error);
        return;
    }
    // Set only after a successful load, since Save writes to this path.
    m_currentFile = name;
    // The chosen filter decides the import, not the file's extension.
    if (result.filterIndex == 3)
        PlainTextImport();
    setTitleFor(m_currentFile);
    UpdateRecentFiles(name);
    Backup();
    disableUndoRedo();
}

// True means the box shows the file's content, wholly or, for a damaged file, in part. False means
// the box is unchanged and the reason is in *error, which must not be null.
bool Form1::LoadDocument(const QString &path, QString *error)
{
    // The box refuses what is no document (a folder, a device, a pipe) and what is over the
    // limits, and changes nothing then.
    QString reason;
    bool damaged = false;
    if (!rtftext->LoadFile(path, &reason, &damaged)) {
        if (reason.isEmpty())
            reason = QStringLiteral("The file cannot be read.");
        if (!damaged) {
            *error = reason;
            return false;
        }
        // A damaged document: the box now shows what could be read of it, so it takes the
        // file's name; keeping the old name would let Save write this over the old file.
        dlg().messageBox(QStringLiteral("This document is damaged; the editor shows what could "
                                        "be read of it:")
                             + CrLf + path + CrLf + reason,
                         MsgButtons::OK, MsgIcon::Exclamation, AppTitle);
    }
    // A load replaces the whole document: the next snapshot starts from it.
    m_contentChanged = false;
    return true;
}

void Form1::showOpenFailure(const QString &path, const QString &reason)
{
    dlg().messageBox(QStringLiteral("Cannot open this file:") + CrLf + path + CrLf + reason,
                     MsgButtons::OK, MsgIcon::Exclamation, AppTitle);
}

// Passes the loaded text through rtftext2 and the TAB expander, whose result comes back into
// rtftext.
void Form1::PlainTextImport()
{
    // rtftext2 takes the document box's widths before it gets the text, so that both wrap at the
    // same width.
    rtftext2->resize(rtftext->width(), rtftext2->height());
    rtftext2->setWrapWidth(rtftext->viewport()->width());
    rtftext2->setText(rtftext->Text());
    rtftext->setText(QString());
    RunTabExpander(QStringLiteral("0"));
    // Has to come after RunTabExpander, which replaces the text and calls Backup1; a freshly
    // imported file then counts as unmodified.
    setModifiedFlag(false);
}

// The input is whatever rtftext2 holds, so callers fill that box first: the import with mode "0",
// the paste command with "1".
void Form1::RunTabExpander(const QString &mode)
{
    // Read before the next line empties the box.
    const QString text = rtftext2->Text();
    rtftext2->setText(QString());
    FrmTxt::RunTabExpander(mode, text, [this](const QString &result) { rtftext->setText(result); });
    Backup1();
}

// ---------------------------------------------------------------- recent files

void Form1::mnuRecentFile_Click(int index)
{
    // Entries are numbered from 1 to RecentFiles::Count.
    if (index < 1 || index > RecentFiles::Count)
        return;
    if (ModifiedFlag()) {
        switch (SavePrompt()) {
        case MsgAnswer::Yes:
            // A failed save has said so itself; the entry stays where it is.
            mnuFileSave_Click();
            if (ModifiedFlag())
                return;
            break;
        case MsgAnswer::No:
            break;
        default:
            return;
        }
    }
    const QString path = m_recent.caption(index);
    if (!path.isEmpty()) {
        setModifiedFlag(false);
        m_lastOpenDir = ExtractFolder(path);
        m_lastOpenExt = ExtractFileExt(path);
        ClearUndo();
        m_currentExt = ExtractFileExt(path);
        QString error;
        if (!LoadDocument(path, &error)) {
            // Whatever kept the entry from loading, it leaves the list with this one message.
            m_recent.Rct = index;
            RemoveRecentFile();
            dlg().messageBox(path + CrLf + QStringLiteral("Cannot find this file") + CrLf
                                 + QStringLiteral("Please verify that the correct path and "
                                                  "file name are given.      "),
                             MsgButtons::OK, MsgIcon::Information, AppTitle);
            return;
        }
        // There is no dialog filter on this route, so the extension decides the import, unlike in
        // OpenDocument.
        if (m_currentExt == QLatin1String("txt"))
            PlainTextImport();
        setTitleFor(path);
        Backup();
        disableUndoRedo();
        SetKeyChangeCommands(false);
    }
    m_currentFile = path;
}

// ---------------------------------------------------------------- Save, Save As

void Form1::mnuFileSave_Click()
{
    if (!m_currentFile.isEmpty())
        SaveDocument();
    else
        mnuFileSaveAs_Click();
}

void Form1::SaveDocument()
{
    const bool boxSave = m_currentExt.toLower() == QLatin1String("doc");
    if (!WriteDocument(m_currentFile, boxSave))
        return;
    m_lastSaveDir = ExtractFolder(m_currentFile);
    // Reached only after a successful write; New, Open, the recent files and SaveAndEnd test this
    // flag to learn whether they may go on.
    setModifiedFlag(false);
}

void Form1::mnuFileSaveAs_Click()
{
    FileDialogRequest request;
    request.confirmOverwrite = true;
    request.initialFolder = m_lastSaveDir;
    request.title = QStringLiteral(" Save As");
    request.filter = SaveFilter;

    const QString ext = m_currentExt.toLower();
    request.filterIndex = ext == QLatin1String("kvn") ? 1 : ext == QLatin1String("rtf") ? 2 : 3;
    QString proposed = ExtractFileTitle(m_currentFile);
    // A document that has no file yet is offered under a default name as kvn.
    if (proposed.isEmpty()) {
        proposed = QStringLiteral("Chord Notation");
        request.filterIndex = 1;
    }
    // A text document is offered as kvn, as the save list has no txt entry: for "txt" the line
    // above gave 3, and this makes it 1.
    if (m_currentExt == QLatin1String("txt") || m_currentExt == QLatin1String("kvn"))
        request.filterIndex = 1;
    if (m_currentExt == QLatin1String("rtf"))
        request.filterIndex = 2;
    request.fileName = proposed;

    const FileDialogResult result = dlg().saveFile(request);
    if (!result.accepted || result.fileName.isEmpty())
        return;
    const QString name = result.fileName;
    m_dialogFileName = name;
    const QString newExt = ExtractFileExt(name);
    // A failed write keeps the document's name, title and list as they were.
    if (!WriteDocument(name, newExt.toLower() == QLatin1String("kvn")))
        return;
    m_currentFile = name;
    m_currentExt = newExt;
    m_lastSaveDir = ExtractFolder(name);
    setTitleFor(name);
    UpdateRecentFiles(name);
    setModifiedFlag(false);
}

// Reports a failure to the user itself, so callers just return on false and leave their state
// alone.
bool Form1::WriteDocument(const QString &path, bool boxSave)
{
    QString error;
    bool ok = false;
    // Checked first, so neither way of writing is tried on a folder.
    if (QFileInfo(path).isDir())
        error = QStringLiteral("A folder of this name is in the way.");
    else if (boxSave)
        ok = rtftext->SaveFile(path, &error);
    else
        ok = WriteTextFile(rtftext->TextRTF(), path, &error);
    if (ok)
        return true;
    // Makes sure the message gives a reason even when the writer supplied none.
    if (error.isEmpty())
        error = QStringLiteral("The file could not be written.");
    dlg().messageBox(QStringLiteral("The document was not saved to") + CrLf + path + CrLf + error
                         + CrLf + QStringLiteral("Your changes are still in the editor."),
                     MsgButtons::OK, MsgIcon::Critical, AppTitle);
    return false;
}
