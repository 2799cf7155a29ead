// Form1 as a frame: the window, the title, the start-up sequence and the resets
// that document changes run.

#include "form1.h"

#include "inisettings.h"
#include "paths.h"
#include "richtextbox.h"
#include "startdoc.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>
#include <QFile>
#include <QSysInfo>
#include <QTextDocument>

namespace {

// The busy cursor for a scope.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

Form1::Form1(DialogService *dialogs, const QString &recentFile, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_recent(recentFile)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(UntitledCaption);

    // The inner area holds the document box and the dictionary panel, which Form_Resize
    // places itself.
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    client->installEventFilter(this);

    rtftext = new RichTextBox(client);
    rtftext->setObjectName(QStringLiteral("rtftext"));
    // Undo and Redo are the whole-document history below, not the widget's own.
    rtftext->setUndoRedoEnabled(false);

    auto hiddenBox = [this](const char *name) {
        auto *box = new RichTextBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setUndoRedoEnabled(false);
        box->hide();
        return box;
    };
    rtftext2 = hiddenBox("rtftext2");
    Rb1 = hiddenBox("Rb1");
    Rb2 = hiddenBox("Rb2");
    Rb4 = hiddenBox("Rb4");
    Rb8 = hiddenBox("Rb8");

    buildMenus();
    buildChordControls();
    buildToolbar();
    wireEditCommands();
    buildDictionaryPanel();

    // Change is raised for characters only: a change of formats alone, or emptying an
    // empty document, is no new state of the document.
    connect(rtftext, &RichTextBox::Change, this, [this] { m_contentChanged = true; });
    connect(rtftext, &RichTextBox::KeyUp, this, &Form1::rtftext_KeyUp);
    // An edit by the mouse, a drop or an input method has no key release to take its
    // snapshot: it takes it at once.
    connect(rtftext, &RichTextBox::UserEdit, this, [this] {
        if (m_contentChanged)
            Backup1();
    });

    resize(900, 650);
    Form_Initialize();
}

Form1::~Form1()
{
    // The run's folder goes when the program ends; a window closed earlier tidies up itself.
    for (const Snapshot &s : m_undo)
        if (!s.file.isEmpty())
            QFile::remove(s.file);
}

DialogService &Form1::dlg() const
{
    return m_dialogs ? *m_dialogs : dialogs();
}

bool Form1::documentEmpty() const
{
    return rtftext->document()->isEmpty();
}

bool Form1::ModifiedFlag() const
{
    return mnuFileSave->isEnabled();
}

void Form1::setModifiedFlag(bool on)
{
    mnuFileSave->setEnabled(on);
}

bool Form1::KeyChangeCommandsEnabled() const
{
    return mnuDwn->isEnabled();
}

void Form1::SetKeyChangeCommands(bool enabled)
{
    // The two key toolbar buttons follow mnuDwn and mnuUp.
    for (QAction *a : {mnuDwn, mnuUp, mnuSus, mnuBem})
        a->setEnabled(enabled);
}

void Form1::setTitleFor(const QString &path)
{
    setWindowTitle(ExtractFileName(path) + AppSuffix);
}

void Form1::Form_Initialize()
{
    // The platform style is used as it is; there is no theme to apply.
}

void Form1::Form_Load()
{
    // Each step handles its own failure, so a failing step never skips the later ones.

    // Steps 1 to 3.
    StartChordDatabase();

    // Step 4.
    J2 = QSysInfo::kernelVersion().section(QLatin1Char('.'), 0, 0);

    // Step 5: the start-up document, when the program carries one.
    LoadResDocument(rtftext, StartDocumentResource);

    // Steps 6 to 8.
    Backup();
    disableUndoRedo();
    if (documentEmpty())
        setModifiedFlag(false);

    // Step 9.
    OpenCommandLineFile();

    // Steps 10 to 12.
    LoadRecentFiles();
    m_recent.ApplyStartupVisibility();
    copyRecentToMenu();
    showRecentError();

    // Step 13; a settings file that cannot be read gives the default font, and says so once.
    ApplyNotationFontOption();
    if (!m_settingsError.isEmpty())
        dlg().messageBox(QStringLiteral("The settings file could not be read; the default "
                                        "notation font is used:\r\n")
                             + m_settingsError,
                         MsgButtons::OK, MsgIcon::Exclamation, AppTitle);

    // Step 14, also after a failure.
    if (frmSplash)
        frmSplash->hide();
}

void Form1::OpenCommandLineFile()
{
    const QString path = StripQuotes(m_commandLine);
    if (path.isEmpty()) {
        m_currentFile.clear();
        return;
    }
    setModifiedFlag(false);
    m_lastOpenDir = ExtractFolder(path);
    m_lastOpenExt = ExtractFileExt(path);
    ClearUndo();
    m_currentExt = ExtractFileExt(path);
    // A large document loads under the busy cursor, in a window already painted.
    showPaintedBeforeLoading();
    BusyCursor busy;
    QString error;
    const QFileInfo info(path);
    const bool absent = !info.exists() || info.isDir();
    if (!LoadDocument(path, &error)) {
        // The document on screen stays untitled; the history restarts on it. A name that
        // is no file ends this route silently; a file that cannot be opened says why.
        if (!absent)
            showOpenFailure(path, error);
        Backup();
        disableUndoRedo();
        m_currentFile.clear();
        return;
    }
    setTitleFor(path);
    Backup();
    disableUndoRedo();
    m_currentFile = path;
}

void Form1::showPaintedBeforeLoading()
{
    if (!isVisible())
        return;
    QWindow *window = windowHandle();
    QElapsedTimer waited;
    waited.start();
    // The window system shows the window in its own time; a bounded wait.
    while (window && !window->isExposed() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Form1::ResetEditor()
{
    // Emptying the box resets the caret's format, so the notation font is given after it:
    // the next typed text takes it.
    rtftext->setText(QString());
    const QString font = NotationFontFor(ReadIni(QStringLiteral("Option"), QStringLiteral("Tela")));
    rtftext->setSelFontName(font);
    rtftext->setSelFontSize(10);
    rtftext->setSelColor(QColor(Qt::black));
    rtftext->setSelBold(false);
    SetKeyChangeCommands(false);
    Rb1->setText(QString());
    Rb2->setText(QString());
    Rb8->setText(QString());
}

void Form1::ResetKeyState()
{
    SetKeyChangeCommands(false);
    Text4 = QStringLiteral("1");
    Text5 = QStringLiteral("0");
    Rb4->setText(QString());
    Rb1->setText(QString());
    Rb2->setText(QString());
    Rb8->setText(QString());
    show();
}

void Form1::ApplyNotationFontOption()
{
    // The chord worker window takes this font name when it is created.
    m_settingsError.clear();
    m_notationFont = ::NotationFont(&m_settingsError);
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (m_ending) {
        event->accept();
        return;
    }
    // A Replace All in progress ends first; the save prompt then asks about its result.
    FinishReplaceAll();
    // The save prompt asks about the text that full screen may still hold.
    LeaveFullScreen();
    if (Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
}

void Form1::endProcess()
{
    m_ended = true;
    if (!m_ending) {
        m_ending = true;
        // The run's snapshot folder goes with the program (see TempFolder).
        emit EndProcess();
    }
}
