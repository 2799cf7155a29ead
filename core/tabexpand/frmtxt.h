#pragma once
// The TAB expander's small modal window: a progress bar that moves while the text is
// expanded in the first tick of its one-shot timer; it then delivers the result by
// TabExpandMode and closes itself.
//
//   "0"  the result becomes the document's text (through the documentText callback)
//   "1"  the result replaces the clipboard's content as plain text; an empty result leaves
//        the clipboard empty
//   else the result is dropped
//
// The main window's RunTabExpander is FrmTxt::RunTabExpander(...) followed by its Backup1.

#include <QDialog>
#include <QList>
#include <QString>
#include <QTimer>

#include <functional>

class QFrame;
class QProgressBar;

class FrmTxt : public QDialog
{
    Q_OBJECT
public:
    using DocumentText = std::function<void(const QString &)>;

    explicit FrmTxt(DocumentText documentText = {}, QWidget *parent = nullptr);
    ~FrmTxt() override;

    // The caller's fields (TxTab3 and TxTab5).
    QString TabExpandMode = QStringLiteral("0");
    QString TxTab5;
    // The result collected so far (TxTab4).
    QString TxTab4;

    QProgressBar *ProgressBar1 = nullptr;
    QTimer Timer1;

    // One run: a fresh window with mode and text (CR LF is put in front of it), shown modally
    // without owner; returns the result after the window has closed.
    static QString RunTabExpander(const QString &mode, const QString &text,
                                  const DocumentText &documentText);

    void Timer1_Timer();
    void ExpandTabsRun();
    void ExpandTabsByLine();
    void StepProgress();
    int progressValue() const { return m_progress; }

private:
    DocumentText m_documentText;
    QFrame *m_frame = nullptr;
    int m_progress = 0;
    qint64 m_lastShown = 0;
};
