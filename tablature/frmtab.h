#pragma once
// The tablature inserter: a modeless dialog that previews an empty tablature block (guitar,
// bass or small guitar, one to five measures, either string order) and inserts it into the
// document at the caret, its bar lines as long as the screen is wide.

#include <QDialog>

#include <array>
#include <functional>

class DialogService;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class RichTextBox;

class FrmTab : public QDialog
{
    Q_OBJECT
public:
    // document: where blocks go. backup: the snapshot after an insertion. dialogs: where the
    // message goes (null: the installed service). The dialog loads at once (Form_Load).
    FrmTab(RichTextBox *document, std::function<void()> backup, DialogService *dialogs,
           QWidget *owner);
    ~FrmTab() override;

    static inline const QString Caption = QStringLiteral(" Insert Tablature");
    // Sizes of the design: the preview's labels and the scratch box the block is formatted in.
    static constexpr double LabelPoints = 8.25;
    static constexpr double BlockPoints = 9.75;

    // The face of the preview and of inserted blocks.
    void setFace(const QString &face);
    QString face() const { return m_face; }

    // Where the screen's width in twips comes from; by default the owner's screen.
    void setScreenWidthTwips(std::function<double()> source) { m_screenWidthTwips = std::move(source); }
    double screenWidthTwips() const;

    void C1_Click();
    void C2_Click();
    void Ot1_Click();
    void Ot2_Click();
    // Builds one block and puts it at the caret (replacing a selection); false when the
    // screen's width has no pattern, after telling the user, with the document untouched.
    bool InserTab_Click();
    void TabOut_Click();

    // The preview, as its lines read top to bottom (Label3, then M1..M8).
    QStringList previewLines() const;

    // Controls, by their design names.
    QComboBox *C1 = nullptr;       // instrument
    QComboBox *C2 = nullptr;       // inner bar lines: index k means k + 1 measures
    QRadioButton *Ot1 = nullptr;   // highest-pitched string on top
    QRadioButton *Ot2 = nullptr;   // lowest-pitched string on top
    QLabel *Label3 = nullptr;      // the marker, top left of the preview
    std::array<QLabel *, 8> M{};   // M1..M8: string rows, title, underline
    QPushButton *InserTab = nullptr;
    QPushButton *TabOut = nullptr;
    RichTextBox *R1 = nullptr;     // scratch box the block is formatted in; never shown

private:
    void Form_Load();
    void UpdatePreview();

    RichTextBox *m_document;
    std::function<void()> m_backup;
    DialogService *m_dialogs;
    std::function<double()> m_screenWidthTwips;
    QString m_face = QStringLiteral("Courier New");
};
