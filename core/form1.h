#pragma once
// The main window: the one open document in the rich-text box rtftext, its files, its
// whole-document undo history, its recent-files list and the start-up sequence.
//
// Members are defined in one file per concern: form1_frame.cpp (window, menus, title,
// start-up, resets), form1_files.cpp (File menu, save prompt, closing), form1_undo.cpp
// (snapshot history), form1_recent.cpp (recent-files menu and settings wiring),
// form1_layout.cpp (Form_Resize: placing the document box and the dictionary panel),
// form1_chords.cpp (the chord database, the diagram buttons, Create Chord Notation),
// form1_fullscreen.cpp (the full-screen presenter),
// form1_ui.cpp (the one builder of the menus and the toolbar from their table in data/ui),
// form1_edit.cpp (edit and format commands, the typing font, the document box's keys and
// mouse), form1_dialogs.cpp (the tablature inserter and the font dialog),
// form1_dictionary.cpp (the dictionary panel's grid and search areas, Find Chord, inserting a
// diagram).

#include "dialogservice.h"
#include "mainlayout.h"
#include "recentfiles.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class FrmKorva;
class QAction;
class QLabel;
class QLineEdit;
class QTableView;
class TalvenButton;
namespace kv::platform {
class Recordset;
}
class QCloseEvent;
class QMenu;
class QToolBar;
class RichTextBox;
class frmFScreen;
class frmFind;
class FrmTab;
class frmFont;

class HelpWindow;

class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    // dialogs: where prompts and file dialogs go (not owned); null means the installed
    // service (dialogs()). recentFile: the recent-files file; "" means RecentListFile().
    explicit Form1(DialogService *dialogs = nullptr, const QString &recentFile = QString(),
                   QWidget *parent = nullptr);
    ~Form1() override;

    static inline const QString AppSuffix = QStringLiteral(" - Korvella");
    static inline const QString UntitledCaption = QStringLiteral("Chord Notation - Korvella");
    // History positions kept at most; the oldest goes when another is added.
    static constexpr int MaxUndoPositions = 32760;

    // Positions the history keeps (MaxUndoPositions unless lowered).
    void setUndoCapacity(int positions) { m_undoCapacity = positions < 2 ? 2 : positions; }

    // The command line's document argument, taken by OpenCommandLineFile.
    void setCommandLine(const QString &commandLine) { m_commandLine = commandLine; }

    // --- frame and start-up ---
    void Form_Initialize();
    void Form_Load();
    void OpenCommandLineFile();
    void ResetEditor();
    void ResetKeyState();
    void ApplyNotationFontOption();

    // --- files ---
    bool Form_QueryUnload(); // true: keep the window (Cancel)
    void mnuFileExit_Click();
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void OpenDocument();
    void mnuRecentFile_Click(int index);
    void mnuFileSave_Click();
    void mnuFileSave3_Click() { mnuFileSave_Click(); }
    void SaveDocument();
    void mnuFileSaveAs_Click();
    void SaveAndEnd();

    // --- undo history ---
    void Backup();
    void Backup1();
    void Backup2();
    void ClearUndo();
    void mnuEditUndo_Click();
    void mnuEditRedo_Click();

    // --- recent files ---
    void LoadRecentFiles();
    void UpdateRecentFiles(const QString &path);
    void RemoveRecentFile();
    void mnuReset_Click();

    // The splash window, which the load hides as its last step (not owned; may be null).
    QWidget *frmSplash = nullptr;
    // Resource id of the start-up document.
    static constexpr int StartDocumentResource = 101;

    // --- help, examples, about box and tuner (form1_help.cpp, form1_about.cpp) ---
    // Which folder the tuner window lists: "0" the tuning notes, "1" the about box's song.
    QString Label6 = QStringLiteral("0");
    // Web address n (1..4) of the Examples menu: section "Links" of the settings file, or
    // the program's own when it names none.
    static QString WebAddress(int n);
    // The help window, created on first use.
    HelpWindow *helpWindow();

    // --- layout ---
    // The one re-layout routine: places the document box, the dictionary panel and the
    // panel's controls (found by their object names) from the window's size and the screen.
    // Runs on every resize of the client area; call it after showing, hiding or rearranging
    // the panel. The first run refuses a work area too narrow for the panel.
    void Form_Resize();
    // The last layout, in twips (kv::layout::Control indexes it).
    const kv::layout::LayoutResult &Layout() const { return m_layout; }
    // The search area's left edge (Pct3), in twips, exactly: the arrangement buttons set it
    // (SearchOverGrid, + 1, SearchBesideGrid, + 10) and the layout arranges the panel by it.
    double SearchAreaLeft = kv::layout::designRect(kv::layout::Pct3).left;
    // Screen metrics to use instead of the screen's (tests).
    void setScreenMetrics(const kv::layout::ScreenMetrics &m) { m_screenOverride = m; }
    kv::layout::ScreenMetrics ScreenMetrics() const;
    // The window's inner area, which holds the document box and the panel.
    QWidget *client = nullptr;

    // --- chord database and Create Chord Notation ---
    // Opens the chord database for the data control and runs its query; a failure leaves
    // the reason in ChordDatabaseError.
    void BindDataControl(kv::platform::Recordset &control, const QString &recordSource);
    // Start-up steps 1 to 3; false (reported once) when the database cannot be opened.
    bool StartChordDatabase();
    // The current record into GB1 to GB6 and LB.
    void AssignBorVal();
    void AdoDel_MoveComplete();
    void mnuEditKorva_Click();
    // The chord worker window, created by its first access and ended by UnloadFrmKorva.
    FrmKorva &frmKorva();
    void UnloadFrmKorva();
    bool frmKorvaLoaded() const { return m_frmKorva != nullptr; }
    // The chord database file to open instead of the shipped one (tests).
    void setChordDatabasePath(const QString &path);
    kv::platform::Recordset *AdoDel = nullptr;  // the chord table's recordset
    QString ChordDatabaseError;                 // why it could not be opened
    QWidget *Pct1 = nullptr;                    // the dictionary panel
    QWidget *Picture1 = nullptr;                // its diagram area
    QLabel *LB = nullptr;                       // the chord's caption
    TalvenButton *GB1 = nullptr, *GB2 = nullptr, *GB3 = nullptr;
    TalvenButton *GB4 = nullptr, *GB5 = nullptr, *GB6 = nullptr;
    std::array<TalvenButton *, 6> GB{};         // GB1 to GB6

    // --- find and replace (form1_find.cpp) ---
    // The find window, created hidden at its first use.
    frmFind *FindWindow();
    // A Replace All that is running goes on to its end before this returns.
    void FinishReplaceAll();

    // --- full screen (form1_fullscreen.cpp) ---
    void mnuFullScreen_Click();
    // Closes the full-screen windows, the document taking their text; nothing when none is open.
    void LeaveFullScreen();
    frmFScreen *FullScreenWindow() const;

    // --- dictionary panel (form1_dictionary.cpp) ---
    // Find Chord: the typed chord in the house spelling, then looked up.
    void Command1_Click();
    // A diagram button puts its diagram into the document at the caret.
    void GB1_Click();
    void GB2_Click();
    void GB3_Click();
    void GB4_Click();
    void GB5_Click();
    void GB6_Click();
    void InsertDiagramGlyph(TalvenButton *button);
    // Closing the panel (GB13 and GB14 run GB8's handler); other commands call these too.
    void GB8_Click();
    void GB13_Click();
    void GB14_Click();
    bool DictionaryOpen() const;
    // The arrangement of the search area against the grid.
    void GB7_Click();
    void Gb9_Click();
    void GB10_Click();
    void GB15_Click();
    QWidget *Pct2 = nullptr;                    // the grid area
    QWidget *Pct3 = nullptr;                    // the search area
    QWidget *Pct4 = nullptr;                    // the example labels
    QLabel *Label1 = nullptr, *Label3 = nullptr, *Label5 = nullptr;
    QLineEdit *TS1 = nullptr;                   // the chord to find
    QTableView *dtaDel = nullptr;               // the chord table's grid
    TalvenButton *Command1 = nullptr;           // Find Chord
    TalvenButton *GB7 = nullptr, *GB8 = nullptr, *Gb9 = nullptr, *GB10 = nullptr;
    TalvenButton *GB13 = nullptr, *GB14 = nullptr, *GB15 = nullptr;

    // --- key change and fingering change (form1_keychange.cpp, form1_fingering.cpp) ---
    // Shows the chord worker window, which changes the key in its KeyDirection; true when
    // the key was changed.
    bool Free();
    // The sharps/flats choice for new notes: exactly one is true; sharps at start.
    bool Opt1 = true;
    bool Opt2 = false;
    // The fingering table's current position: an item index, -1 before the first Ctrl+D.
    int List1 = -1;

    // The document box's key release: a snapshot when the content changed since the last one.
    void rtftext_KeyUp(int keyCode, Qt::KeyboardModifiers shift, bool autoRepeat);

    // --- edit and format commands, the document box's keys and mouse (form1_edit.cpp) ---
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditDelete_Click();
    void mnuSelectAll_Click();
    void mnuBold_Click();
    void mnuItalic_Click();
    void mnuUnderline_Click();
    void mnuUpper_Click();
    void mnuLowe_Click();
    void TBLeft_Click();
    void TBCenter_Click();
    void TBRight_Click();
    void rtftext_KeyPress(int &keyAscii);
    void rtftext_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void rtftext_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Timer1_Timer();
    // The typing formatting (NotationFont, 10 points, black) at the caret or on the selection.
    void TypingFontRule();
    // The clipboard offers rich text (asked once per change of the clipboard).
    bool ClipboardHasRtf() const;

    // --- links to windows built with their own commands ---
    // The font dialog, when it is shown, reads the selection's formatting again.
    void StartFontDialogSync();
    // The tablature inserter and the font dialog while they are open (form1_dialogs.cpp);
    // null when closed.
    FrmTab *frmTabWindow() const;
    frmFont *frmFontWindow() const;
    // The find window (created hidden when it does not exist) takes text as its Find text.
    void SetFindText(const QString &text);

    // --- toolbar (form1_ui.cpp) ---
    // Plays the click, then runs the command of button index (1..33).
    void TB_ButtonClick(int index);
    // A choice in the menu of the drop-down button ("Sus", "Bem"), then a snapshot.
    void TB_ButtonMenuClick(const QString &key);
    static constexpr int TB_ButtonCount = 33;
    QAction *TB_Button(int index) const;                    // 1..33, separators included
    QAction *TB_ButtonByKey(const QString &key) const;       // keys compared exactly
    QAction *TB_ButtonMenuItem(const QString &key) const;    // "Sus", "Bem"
    QString TB_Key(int index) const;                        // "" for a separator

    // --- handlers whose commands live with their own windows ---
    void mnuFind_Click();
    void mnuFont_Click();
    void mnuEditDic_Click();
    void mnuChDigt_Click();
    void mnuTab_Click();
    void mnuDps_Click();
    void mnuDwn_Click();
    void mnuUp_Click();
    void mnuSus_Click();
    void mnuBem_Click();
    void mnuEpl_Click();
    void mnuEpl2_Click();
    void ExMovie1_Click();
    void ExMovie2_Click();
    void ExMovie3_Click();
    void ExMovie4_Click();
    void mnuHlpTcs_Click();
    void mnuFileAbout_Click();

    // --- state ---
    bool ModifiedFlag() const;
    void setModifiedFlag(bool on);
    QString CurrentFile() const { return m_currentFile; }
    QString CurrentExt() const { return m_currentExt; }
    QString LastOpenDir() const { return m_lastOpenDir; }
    QString LastOpenExt() const { return m_lastOpenExt; }
    QString LastSaveDir() const { return m_lastSaveDir; }
    QString NotationFont() const { return m_notationFont; }
    bool KeyChangeCommandsEnabled() const;
    void SetKeyChangeCommands(bool enabled);
    int UndoLast() const { return int(m_undo.size()); }
    int UndoCurrent() const { return m_undoCurrent; }
    QString UndoFile(int position) const;   // 1..UndoLast
    int UndoCaret(int position) const;
    QString UndoTempName() const { return m_undoTempName; }
    bool processEnded() const { return m_ended; }
    RecentFiles &recentFiles() { return m_recent; }

    // The document box and the hidden boxes the other windows share.
    RichTextBox *rtftext = nullptr;
    RichTextBox *rtftext2 = nullptr;  // input of the TAB expander
    RichTextBox *Rb1 = nullptr;       // chord engine: last notation text
    RichTextBox *Rb2 = nullptr;       // chord engine: glyph line
    RichTextBox *Rb4 = nullptr;       // a diagram of the dictionary panel, before insertion
    RichTextBox *Rb8 = nullptr;       // key-change result
    QString Text4 = QStringLiteral("1");
    QString Text5 = QStringLiteral("0");
    QString J2;                       // operating-system version

    // Menus and menu items, by their design names (built from data/ui/form1_ui.inc).
    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;         // also the document's context menu
    QMenu *mnuFormat = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuChord = nullptr;        // "Chord Notation"
    QMenu *mnuTom = nullptr;          // "Key"
    QMenu *mnuSgn = nullptr;          // "Alteration Signs"
    QMenu *mnuExamples = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuFileNew = nullptr;
    QAction *mnuFileOpen = nullptr;
    QAction *mnuFileSave = nullptr;   // never shown: Enabled is ModifiedFlag
    QAction *mnuFileSave3 = nullptr;
    QAction *mnuFileSaveAs = nullptr;
    QAction *mnuFileExit = nullptr;
    QMenu *mnuRecent = nullptr;
    std::array<QAction *, RecentFiles::Count + 1> mnuRecentFile{};
    QAction *mnuLn = nullptr;
    QAction *mnuReset = nullptr;
    QAction *mnuEditCut = nullptr;
    QAction *mnuEditCopy = nullptr;
    QAction *mnuEditPaste = nullptr;
    QAction *mnuEditDelete = nullptr;
    QAction *mnuSelectAll = nullptr;
    QAction *mnuFind = nullptr;
    QAction *mnuEditUndo = nullptr;
    QAction *mnuEditRedo = nullptr;
    QAction *mnuFont = nullptr;
    QAction *mnuBold = nullptr;
    QAction *mnuItalic = nullptr;
    QAction *mnuUnderline = nullptr;
    QAction *mnuUpper = nullptr;
    QAction *mnuLowe = nullptr;
    QAction *mnuFullScreen = nullptr;
    QAction *mnuEditDic = nullptr;    // disabled while the dictionary panel is shown
    QAction *mnuEditKorva = nullptr;
    QAction *mnuChDigt = nullptr;
    QAction *mnuTab = nullptr;
    QAction *mnuDps = nullptr;
    // KeyChangeCommands (toolbar buttons 28 and 29 follow mnuDwn and mnuUp).
    QAction *mnuDwn = nullptr;
    QAction *mnuUp = nullptr;
    QAction *mnuSus = nullptr;
    QAction *mnuBem = nullptr;
    QAction *mnuEpl = nullptr;
    QAction *mnuEpl2 = nullptr;
    QAction *ExMovie1 = nullptr;
    QAction *ExMovie2 = nullptr;
    QAction *ExMovie3 = nullptr;
    QAction *ExMovie4 = nullptr;
    QAction *mnuHlpTcs = nullptr;
    QAction *mnuFileAbout = nullptr;

    // The toolbar; buttons 12, 13, 28, 29 and 33 take the Enabled state of mnuEditUndo,
    // mnuEditRedo, mnuDwn, mnuUp and mnuEditDic, so code sets only the menu item.
    QToolBar *TB = nullptr;
    // Ticks every 1 ms for the whole run: the typing font at the caret.
    QTimer Timer1;

signals:
    // Closing has decided that the program ends.
    void EndProcess();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Snapshot
    {
        QString file;
        int caret = 0;
    };

    DialogService &dlg() const;
    // The document's Text is empty (asked without building the text).
    bool documentEmpty() const;
    void buildMenus();
    // Shows the window painted before a long load on start-up.
    void showPaintedBeforeLoading();
    void buildToolbar();
    void wireEditCommands();
    void setTitleFor(const QString &path);
    void endProcess();
    void disableUndoRedo();
    void updateUndoRedo();

    // Save prompt: Yes, No or Cancel.
    MsgAnswer SavePrompt();
    // Loads a document into rtftext after checking it can be; false with a reason.
    bool LoadDocument(const QString &path, QString *error);
    void showOpenFailure(const QString &path, const QString &reason);
    // Writes by one of the two writers; false with a message shown.
    bool WriteDocument(const QString &path, bool boxSave);
    void PlainTextImport();
    void RunTabExpander(const QString &mode);
    void copyRecentToMenu();
    void showRecentError();
    void writeRegistryPaths();

    // Loads the snapshot of a position; false when it cannot be read.
    bool loadSnapshot(int position);
    void dropPosition(int position);

    DialogService *m_dialogs = nullptr;
    QString m_commandLine;
    QString m_currentFile, m_currentExt, m_lastOpenDir, m_lastOpenExt, m_lastSaveDir;
    QString m_notationFont;
    QString m_settingsError;
    QString m_dialogFileName;        // the file dialogs keep the last name chosen

    std::vector<Snapshot> m_undo;    // position p is m_undo[p - 1]
    int m_undoCurrent = 0;
    int m_undoCapacity = MaxUndoPositions;
    QString m_undoTempName;
    bool m_contentChanged = false;   // since the last snapshot or load

    // New, then the example's help page and document, unless the user kept the document.
    void OpenExample(const QString &helpPage, const QString &document);
    void OpenWebAddress(int n);

    // Layout: the room test runs once, at the first layout.
    void applyLayout(const kv::layout::LayoutResult &r);
    void setHelpButtonVisible(bool visible);
    kv::layout::LayoutResult m_layout;
    std::optional<kv::layout::ScreenMetrics> m_screenOverride;
    bool m_roomTested = false;

    // Chord engine.
    class ChordWorkerHost;
    struct ChordDeleter // defined where the types are complete
    {
        void operator()(ChordWorkerHost *p) const;
        void operator()(FrmKorva *p) const;
    };
    void buildChordControls();
    // Dictionary panel.
    void buildDictionaryPanel();
    void moveSearchArea(double left);
    void FindChordInDictionary(const QString &chord);
    // The captions of the two spelling items of the Key menu and of toolbar button 28.
    void setSpellingCaptions(const QString &sharps, const QString &flats);
    std::unique_ptr<ChordWorkerHost, ChordDeleter> m_chordHost;
    std::unique_ptr<FrmKorva, ChordDeleter> m_frmKorva;
    QString m_chordDatabasePath;

    RecentFiles m_recent;
    QPointer<frmFScreen> m_fullScreen;
    QPointer<frmFind> m_findWindow;
    QPointer<FrmTab> m_frmTab;
    QPointer<frmFont> m_frmFont;
    std::vector<QAction *> m_tbButtons;                // index - 1
    QStringList m_tbKeys;
    std::vector<void (Form1::*)()> m_tbHandlers;
    mutable int m_clipboardRtf = -1;                   // -1: not asked since the last change
    std::vector<std::pair<QAction *, void (Form1::*)()>> m_tbMenuItems;
    bool m_ending = false;
    bool m_ended = false;
};
