/*
 * Runs one TAB expansion inside a modal dialog. RunTabExpander fills the public fields, arms the
 * timer and enters exec(); the timeout does the whole job in ExpandTabsRun and closes the dialog
 * with done(). ExpandTabsByLine consumes TxTab5 and leaves its result in TxTab4, which
 * ExpandTabsRun then delivers. The fields have to be set before exec(), because the tick reads
 * them.
 */
#include "frmtxt.h"

#include "tabexpand.h"
#include "twipscolor.h"

#include <QClipboard>
#include <QDateTime>
#include <QFrame>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>

namespace {
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}
} // namespace

FrmTxt::FrmTxt(DocumentText documentText, QWidget *parent)
    : QDialog(parent), m_documentText(std::move(documentText))
{
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(TwipsToPixels(4185), TwipsToPixels(675));

    m_frame = new QFrame(this);
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setGeometry(twipsRect(100, 10, 3975, 570));

    ProgressBar1 = new QProgressBar(m_frame);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(twipsRect(120, 195, 3735, 225));

    // The work waits for a timeout so that exec() can show the window and enter its event loop
    // first.
    Timer1.setInterval(1);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &FrmTxt::Timer1_Timer);
}

FrmTxt::~FrmTxt() = default;

void FrmTxt::Timer1_Timer()
{
    ExpandTabsRun();
    Timer1.stop();
    done(QDialog::Accepted);
}

void FrmTxt::ExpandTabsRun()
{
    // Cleared here because ExpandTabsByLine leaves TxTab4 untouched when the input has no line
    // break.
    TxTab4.clear();
    ExpandTabsByLine();
    if (TabExpandMode == QLatin1String("0")) {
        if (m_documentText)
            m_documentText(TxTab4);
    } else if (TabExpandMode == QLatin1String("1")) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        if (!TxTab4.isEmpty())
            clipboard->setText(TxTab4);
    }
    // Any other mode: the result is dropped.
}

void FrmTxt::ExpandTabsByLine()
{
    // The first line of the input is the empty one the caller put in front; it is consumed
    // without a line of its own. Without any line break there is nothing after it.
    qsizetype cut = -1;
    for (qsizetype i = 0; i < TxTab5.size(); ++i) {
        const QChar c = TxTab5.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one break: for "\r\nabc" cut is 2 and the rest is "abc".
            cut = (c == QLatin1Char('\r') && i + 1 < TxTab5.size() && TxTab5.at(i + 1) == QLatin1Char('\n'))
                    ? i + 2 : i + 1;
            break;
        }
    }
    if (cut < 0) {
        TxTab5.clear();
        StepProgress();
        return;
    }
    const QString rest = TxTab5.mid(cut);
    TxTab5.clear();
    TxTab4 = ExpandTabs(rest, [this] { StepProgress(); });
}

// The count goes 2, 4 and so on to 100 and then starts again at 2, so the 51st line shows what the
// first did. The bar shows movement, not the share of work done.
void FrmTxt::StepProgress()
{
    if (m_progress >= 100)
        m_progress = 0;
    m_progress += 2;
    // The bar repaints at most every 20 ms, so a long text is not slowed by it.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The value 2 passes whatever the time, so the start of each round is shown.
    if (now - m_lastShown >= 20 || m_progress == 2) {
        ProgressBar1->setValue(m_progress);
        m_lastShown = now;
    }
}

QString FrmTxt::RunTabExpander(const QString &mode, const QString &text, const DocumentText &documentText)
{
    FrmTxt window(documentText);
    window.TabExpandMode = mode;
    // ExpandTabsByLine drops everything up to the first break; without this one the text's own
    // first line would be lost.
    window.TxTab5 = QStringLiteral("\r\n") + text;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = window.frameGeometry();
        r.moveCenter(screen->geometry().center());
        window.move(r.topLeft());
    }
    window.Timer1.start();
    window.exec();
    return window.TxTab4;
}
