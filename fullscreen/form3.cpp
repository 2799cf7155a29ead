#include "form3.h"

#include "autoscrollengine.h"
#include "frmfscreenb.h"
#include "twipscolor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr Qt::WindowFlags PopupFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The pop-up's caption is the running time and pass count, and a window manager draws its
// title buttons beside it: the design's width (1290 twips) leaves no room for the caption
// on a title bar, so the pop-up is as wide as a caption like " 10:00 5x" needs.
int popupWidth()
{
    return std::max(TwipsToPixels(1290), 170);
}

QPushButton *popupButton(QWidget *parent, const char *name, const QString &text, int top)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    const int inset = TwipsToPixels(40);
    b->setGeometry(inset, TwipsToPixels(top), popupWidth() - 2 * inset, TwipsToPixels(320));
    return b;
}

} // namespace

Form3::Form3(frmFScreenB &panel, AutoScrollEngine &engine, QWidget *owner)
    : QDialog(owner, PopupFlags), m_panel(panel), m_engine(engine)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral(" "));
    setModal(false);
    setFixedSize(popupWidth(), TwipsToPixels(735));
    // "Return" comes first in the tab order, so it has the focus when the pop-up opens.
    Cmd2 = popupButton(this, "Cmd2", QStringLiteral("Return"), 390);
    Cmd = popupButton(this, "Cmd", AutoScrollEngine::PauseText, 40);
    setTabOrder(Cmd2, Cmd);
    connect(Cmd, &QPushButton::clicked, this, &Form3::Cmd_Click);
    connect(Cmd2, &QPushButton::clicked, this, &Form3::Cmd2_Click);
    for (QObject *o : {static_cast<QObject *>(this), static_cast<QObject *>(Cmd), static_cast<QObject *>(Cmd2)})
        o->installEventFilter(this);
    Cmd2->setFocus();
}

void Form3::sync()
{
    setWindowTitle(m_engine.caption());
    Cmd->setText(m_engine.pauseCaption());
    Cmd->setEnabled(m_engine.pauseEnabled());
    Cmd->setDefault(!m_engine.returnIsDefault());
    Cmd2->setDefault(m_engine.returnIsDefault());
}

void Form3::Cmd_Click()
{
    m_engine.togglePause();
}

void Form3::Cmd2_Click()
{
    if (m_closing)
        return;
    m_closing = true;
    m_panel.Return();
}

void Form3::Form_KeyDown(int keyCode, Qt::KeyboardModifiers)
{
    m_engine.keyDown(keyCode);
}

bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    // The key preview: each key once, where it first arrives (the focused button, or the
    // pop-up itself when no button has the focus), and then on to the buttons as usual.
    if (event->type() == QEvent::KeyPress && m_engine.keyPreview()) {
        QWidget *focus = QApplication::focusWidget();
        QObject *first = focus && isAncestorOf(focus) ? static_cast<QObject *>(focus) : this;
        if (watched == first) {
            const auto *key = static_cast<QKeyEvent *>(event);
            Form_KeyDown(key->key(), key->modifiers());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Form3::reject()
{
    Cmd2_Click();
}

void Form3::closeEvent(QCloseEvent *event)
{
    Cmd2_Click();
    event->accept();
}

Form3b::Form3b(frmFScreenB &panel, QWidget *owner) : QDialog(owner, PopupFlags), m_panel(panel)
{
    setObjectName(QStringLiteral("Form3b"));
    setWindowTitle(QStringLiteral(" "));
    setModal(false);
    setFixedSize(popupWidth(), TwipsToPixels(390));
    Cmd3 = popupButton(this, "Cmd3", QStringLiteral("Enlarge"), 40);
    connect(Cmd3, &QPushButton::clicked, this, &Form3b::Cmd3_Click);
}

void Form3b::Cmd3_Click()
{
    if (m_closing)
        return;
    m_closing = true;
    m_panel.Enlarge();
}

void Form3b::reject()
{
    Cmd3_Click();
}

void Form3b::closeEvent(QCloseEvent *event)
{
    Cmd3_Click();
    event->accept();
}
