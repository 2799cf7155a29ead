#pragma once
// The dialog service on real Qt dialogs: QMessageBox, QFileDialog, QColorDialog.

#include "dialogservice.h"

class QWidget;

class QtDialogService : public DialogService
{
public:
    // parent: the window the dialogs are modal to; may be null.
    explicit QtDialogService(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    MsgAnswer messageBox(const QString &text, MsgButtons buttons, MsgIcon icon,
                         const QString &title = QString()) override;
    FileDialogResult openFile(const FileDialogRequest &request) override;
    FileDialogResult saveFile(const FileDialogRequest &request) override;
    ColorDialogResult chooseColor(const QColor &initial) override;

private:
    QWidget *m_parent;
};
