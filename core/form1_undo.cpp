// Form1's undo history: whole-document snapshots in files of the run's private temporary
// folder, with the caret kept beside each one.

#include "form1.h"

#include "paths.h"
#include "richtextbox.h"

#include <QAction>
#include <QFile>

namespace {

// Freezes the redrawing of a widget for a scope.
class UpdatesFrozen
{
public:
    explicit UpdatesFrozen(QWidget *w) : m_widget(w), m_was(w->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~UpdatesFrozen() { m_widget->setUpdatesEnabled(m_was); }
    UpdatesFrozen(const UpdatesFrozen &) = delete;
    UpdatesFrozen &operator=(const UpdatesFrozen &) = delete;

private:
    QWidget *m_widget;
    bool m_was;
};

void deleteSnapshot(const QString &file)
{
    if (!file.isEmpty() && FileExists(file))
        QFile::remove(file);
}

} // namespace

QString Form1::UndoFile(int position) const
{
    if (position < 1 || position > UndoLast())
        return QString();
    return m_undo[size_t(position - 1)].file;
}

int Form1::UndoCaret(int position) const
{
    if (position < 1 || position > UndoLast())
        return 0;
    return m_undo[size_t(position - 1)].caret;
}

void Form1::disableUndoRedo()
{
    // Toolbar buttons 12 and 13 follow these two items once the toolbar exists.
    mnuEditUndo->setEnabled(false);
    mnuEditRedo->setEnabled(false);
}

void Form1::updateUndoRedo()
{
    mnuEditUndo->setEnabled(m_undoCurrent >= 2);
    mnuEditRedo->setEnabled(m_undoCurrent < UndoLast());
}

void Form1::Backup()
{
    // A snapshot after an Undo drops the positions that Redo would have brought back.
    if (m_undoCurrent != UndoLast()) {
        for (int p = m_undoCurrent + 1; p <= UndoLast(); ++p)
            deleteSnapshot(m_undo[size_t(p - 1)].file);
        m_undo.resize(size_t(m_undoCurrent));
    }
    QString name;
    bool written = false;
    if (NewTempFile(name, QStringLiteral("bb"))) {
        m_undoTempName = name;
        const int caret = rtftext->SelStart();
        if (rtftext->SaveFile(name, nullptr, RichTextBox::SaveKind::Scratch)) {
            written = true;
            // A full history gives up its oldest position, once the new one is safe.
            while (UndoLast() >= m_undoCapacity) {
                deleteSnapshot(m_undo.front().file);
                m_undo.erase(m_undo.begin());
            }
            m_undo.push_back({name, caret});
        }
    }
    // No position without a snapshot: the history stays as it was.
    if (!written && !name.isEmpty())
        QFile::remove(name);
    m_undoCurrent = UndoLast();
    m_contentChanged = false;
    updateUndoRedo();
}

void Form1::Backup1()
{
    Backup();
    setModifiedFlag(true);
    mnuFileSaveAs->setEnabled(!documentEmpty());
    SetKeyChangeCommands(false);
}

void Form1::Backup2()
{
    Backup();
    setModifiedFlag(true);
}

void Form1::ClearUndo()
{
    disableUndoRedo();
    for (const Snapshot &s : m_undo)
        deleteSnapshot(s.file);
    m_undo.clear();
    m_undoCurrent = 0;
}

bool Form1::loadSnapshot(int position)
{
    const Snapshot &s = m_undo[size_t(position - 1)];
    if (s.file.isEmpty() || !QFile::exists(s.file))
        return false;
    if (!rtftext->LoadFile(s.file))
        return false;
    rtftext->setSelStart(s.caret);
    m_contentChanged = false;
    return true;
}

void Form1::dropPosition(int position)
{
    QFile::remove(m_undo[size_t(position - 1)].file);
    m_undo.erase(m_undo.begin() + (position - 1));
    if (m_undoCurrent >= position)
        --m_undoCurrent;
}

void Form1::mnuEditUndo_Click()
{
    if (m_undoCurrent < 2)
        return;
    bool loaded = false;
    {
        UpdatesFrozen frozen(rtftext);
        // A position whose snapshot has gone is dropped; Undo goes on to the one before it.
        int target = m_undoCurrent - 1;
        while (target >= 1) {
            if (loadSnapshot(target)) {
                m_undoCurrent = target;
                loaded = true;
                break;
            }
            dropPosition(target);
            --target;
        }
    }
    updateUndoRedo();
    if (!loaded)
        return;
    SetKeyChangeCommands(false);
    setModifiedFlag(true);
}

void Form1::mnuEditRedo_Click()
{
    if (m_undoCurrent < 1 || m_undoCurrent >= UndoLast())
        return;
    bool loaded = false;
    {
        UpdatesFrozen frozen(rtftext);
        const int target = m_undoCurrent + 1;
        while (target <= UndoLast()) {
            if (loadSnapshot(target)) {
                m_undoCurrent = target;
                loaded = true;
                break;
            }
            dropPosition(target); // the next position moves into its place
        }
    }
    updateUndoRedo();
    if (!loaded)
        return;
    SetKeyChangeCommands(false);
    setModifiedFlag(true);
}

void Form1::rtftext_KeyUp(int keyCode, Qt::KeyboardModifiers shift, bool autoRepeat)
{
    Q_UNUSED(keyCode);
    Q_UNUSED(shift);
    // Only a release that leaves the content changed is a new state of the document.
    if (autoRepeat || !m_contentChanged)
        return;
    Backup1();
}
