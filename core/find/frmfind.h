#pragma once
// The find window: " Find and Replace", modeless, owned by the main window. Closing only
// hides it, so its texts, options and histories last for the whole run.

#include "findengine.h"

#include <QDialog>

#include <functional>

class DialogService;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class RichTextBox;

class frmFind : public QDialog
{
    Q_OBJECT
public:
    // owner: the main window; box: its document; backup: its Backup1.
    frmFind(QWidget *owner, RichTextBox *box, std::function<void()> backup,
            DialogService *dialogs = nullptr);

    void Form_Initialize();
    void Findme_Change();
    void cmdFindNext_Click();
    void cmdReplace_Click();
    void cmdReplaceAll_Click();
    void cmdCancel_Click();

    // The Find text set from outside (a selection in the document): an edit of the box.
    void setFindText(const QString &text);

    FindEngine &engine() { return m_engine; }

    QPushButton *cmdFindNext = nullptr;
    QPushButton *cmdReplace = nullptr;
    QPushButton *cmdReplaceAll = nullptr;
    QPushButton *cmdCancel = nullptr;
    QGroupBox *Frame1 = nullptr;
    QComboBox *Findme = nullptr;
    QComboBox *Replaceme = nullptr;
    QCheckBox *ChCase = nullptr;
    QCheckBox *ChWord = nullptr;
    QWidget *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;

protected:
    // Form_QueryUnload: every request to close is refused and the window hidden instead.
    void closeEvent(QCloseEvent *event) override;

private:
    int currentOptions() const;
    void syncHistories();

    FindEngine m_engine;
};
