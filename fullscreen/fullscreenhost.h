#pragma once
// What the full-screen windows need of the main window that opens them.

class RichTextBox;

class FullScreenHost
{
public:
    virtual ~FullScreenHost() = default;

    // The document the presenter shows a copy of and hands its edits back to.
    virtual RichTextBox &documentBox() = 0;
    // The main window's snapshot after an edit (sets ModifiedFlag, disables the key change).
    virtual void Backup1() = 0;
    // The document took text from full screen without a snapshot: mark it as changed
    // (ModifiedFlag, key change disabled).
    virtual void markChangedWithoutSnapshot() = 0;
    // The presenter has closed: the editor comes back to the front with the focus.
    virtual void returnToEditor() = 0;
    // The windows are going; they are deleted once the current event is done.
    virtual void fullScreenClosed() {}
};
