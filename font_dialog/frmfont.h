#pragma once
// The font and colour dialog: a modeless window that gives the document's selection (or,
// with nothing selected, the caret) a font, a size, bold, italic, underline and a colour from
// its 40 swatches or the colour dialog, or gives the whole document its background colour;
// it shows the choice in a preview, follows the selection's formatting when asked to, and
// stores the font of new chord notations.

#include <QDialog>

#include <array>
#include <functional>

class DialogService;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;
class RichTextBox;
class TalvenButton;

class frmFont : public QDialog
{
    Q_OBJECT
public:
    struct Host
    {
        RichTextBox *document = nullptr;
        std::function<void()> backup;                       // the snapshot after an edit
        std::function<void(const QString &)> setNotationFont;
        // The system metrics the swatches are placed by; -1: asked of the system.
        int scrollBarTwips = -1;
        int fontCount = -1;
    };

    // Loads at once (Form_Load), which starts one synchronisation.
    frmFont(Host host, DialogService *dialogs, QWidget *owner);
    ~frmFont() override;

    static inline const QString Caption = QStringLiteral(" Fonte");

    // Handlers, by their design names.
    void List1_Click();
    void List2_Click();
    void T1_Change();
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void G1_Click(int index);
    void Command3_Click();     // "More Colors"
    void Tm1_Timer();          // follows the selection
    void Option1_Click();
    void Option2_Click();
    void Command1_Click();     // "Save"
    void Command2_Click();     // "&Exit"

    // Asks for one synchronisation once the events already waiting are handled.
    void startSync();

    // Controls, by their design names.
    QListWidget *List1 = nullptr;   // fonts
    QListWidget *List2 = nullptr;   // sizes " 5" .. " 200"
    QLineEdit *T1 = nullptr;        // typed size
    QString L5;                     // the selection's size, as last followed
    QCheckBox *Check1 = nullptr;    // Bold
    QCheckBox *Check2 = nullptr;    // Italic
    QCheckBox *Check3 = nullptr;    // Underline
    QLabel *Label4 = nullptr;       // preview
    QLabel *Label3 = nullptr;       // colour sample
    QRadioButton *Op1 = nullptr;    // "In the Text"
    QRadioButton *Op2 = nullptr;    // "In the Back"
    std::array<TalvenButton *, 40> G1{};
    std::array<QFrame *, 40> KB{};
    QPushButton *Command3 = nullptr;
    QRadioButton *Option1 = nullptr; // Courier New
    QRadioButton *Option2 = nullptr; // Lucida Console
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QTimer *Tm1 = nullptr;

    // What the preview shows.
    QFont previewFont() const;
    QColor previewTextColor() const;
    QColor previewBackColor() const;
    QColor sampleColor() const;

private:
    void Form_Load();
    void CheckOwnFontSample();
    void setPreviewText(const QString &text);   // any change of the text sets size 12
    void setPreviewFont(const QFont &font);
    void setPreviewColors(const QColor &text, const QColor &back);
    void setSampleColor(const QColor &color);
    void backupIfVisible();
    // A style box's state to the preview and the selection, then the snapshot.
    void applyStyle(QCheckBox *box, void (QFont::*preview)(bool),
                    void (RichTextBox::*selection)(bool));

    Host m_host;
    DialogService *m_dialogs;
    QColor m_previewText = Qt::black;
    QColor m_previewBack;
    QColor m_sample = Qt::black;
};
