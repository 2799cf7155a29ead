// Form1 and the chord engine: the chord database's binding and current record (the diagram
// buttons GB1 to GB6 and their caption LB), and Create Chord Notation, which runs in the
// chord worker window.

#include "form1.h"

#include "appfolders.h"
#include "diagramglyphs.h"
#include "frmkorva.h"
#include "propertybag.h"
#include "recordset.h"
#include "richtextbox.h"
#include "talvenbutton.h"
#include "workerhost.h"

#include <QApplication>
#include <QLabel>

namespace {

const QString BorrowerQuery = QStringLiteral(
    "Select Fname, Course, Mname, Refum, Refdois, Reftres, Refquatro, refcinco from Borrower");

// Pixels: the buttons' client size, as the design gives it.
constexpr int DiagramButtonWidth = 162;
constexpr int DiagramButtonHeight = 109;
constexpr int CaptionHeight = 20;

} // namespace

// What the chord worker window reaches of the main window.
class Form1::ChordWorkerHost : public WorkerHost
{
public:
    explicit ChordWorkerHost(Form1 &f) : m_f(f) {}
    RichTextBox &documentBox() override { return *m_f.rtftext; }
    RichTextBox &notationTextBox() override { return *m_f.Rb1; }
    RichTextBox &diagramRunBox() override { return *m_f.Rb2; }
    kv::platform::Recordset *chordTable() override
    {
        const bool usable = m_f.AdoDel && m_f.AdoDel->isOpen() && m_f.ChordDatabaseError.isEmpty();
        return usable ? m_f.AdoDel : nullptr;
    }
    QString chordTableError() const override { return m_f.ChordDatabaseError; }
    void Backup() override { m_f.Backup(); }
    void setModifiedFlag(bool on) override { m_f.setModifiedFlag(on); }
    void SetKeyChangeCommands(bool enabled) override { m_f.SetKeyChangeCommands(enabled); }
    DialogService &dialogService() override { return m_f.dlg(); }
    kv::chords::Accidentals accidentals() const override
    {
        return m_f.Opt2 ? kv::chords::Accidentals::Flats : kv::chords::Accidentals::Sharps;
    }

private:
    Form1 &m_f;
};

void Form1::ChordDeleter::operator()(ChordWorkerHost *p) const { delete p; }
void Form1::ChordDeleter::operator()(FrmKorva *p) const { delete p; }

void Form1::buildChordControls()
{
    AdoDel = new kv::platform::Recordset(this);
    AdoDel->setObjectName(QStringLiteral("AdoDel"));
    connect(AdoDel, &kv::platform::Recordset::moved, this, &Form1::AdoDel_MoveComplete);
    m_chordHost.reset(new ChordWorkerHost(*this));

    // The dictionary panel, with its diagram area: the caption and the six fingerings.
    Pct1 = new QWidget(client);
    Pct1->setObjectName(QStringLiteral("Pct1"));
    Picture1 = new QWidget(Pct1);
    Picture1->setObjectName(QStringLiteral("Picture1"));

    LB = new QLabel(QStringLiteral("Arm without Chord"), Picture1);
    LB->setObjectName(QStringLiteral("LB"));
    LB->setAlignment(Qt::AlignCenter);
    LB->setGeometry(0, 0, 3 * DiagramButtonWidth, CaptionHeight);

    QFont design(QStringLiteral("Wingdings"));
    design.setPointSizeF(98.25);
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("GB%1").arg(i + 1);
        auto *b = new TalvenButton(Picture1, name);
        b->setObjectName(name);
        PropertyBag bag;
        bag.WriteProperty(QStringLiteral("ForeColor"), qlonglong(0xFF0000));
        bag.WriteProperty(QStringLiteral("ButtonStyle"), 1);
        bag.WriteProperty(QStringLiteral("Font"), design);
        bag.WriteProperty(QStringLiteral("OriginalPicSizeW"), 0);
        bag.WriteProperty(QStringLiteral("OriginalPicSizeH"), 0);
        bag.WriteProperty(QStringLiteral("MousePointer"), 99);
        const QString caption = i == 0   ? QString(QChar(238))
                                : i == 1 ? QString(QChar(206))
                                         : QString();
        bag.WriteProperty(QStringLiteral("Caption"), caption);
        b->ReadProperties(bag);
        b->setGeometry((i % 3) * DiagramButtonWidth, CaptionHeight + (i / 3) * DiagramButtonHeight,
                       DiagramButtonWidth, DiagramButtonHeight);
        GB[i] = b;
    }
    GB1 = GB[0];
    GB2 = GB[1];
    GB3 = GB[2];
    GB4 = GB[3];
    GB5 = GB[4];
    GB6 = GB[5];
}

void Form1::setChordDatabasePath(const QString &path)
{
    m_chordDatabasePath = path;
}

void Form1::BindDataControl(kv::platform::Recordset &control, const QString &recordSource)
{
    const QString path = m_chordDatabasePath.isEmpty()
                             ? DataPath(kv::platform::ChordDatabaseFile)
                             : m_chordDatabasePath;
    ChordDatabaseError.clear();
    if (!control.open(path)) {
        ChordDatabaseError = control.errorString();
        return;
    }
    control.setRecordSource(recordSource);
    if (!control.refresh())
        ChordDatabaseError = control.errorString();
}

bool Form1::StartChordDatabase()
{
    // Steps 1 to 3 of the start-up: the binding, the panel from the current record, then
    // the first record again (the grid follows the recordset).
    BindDataControl(*AdoDel, BorrowerQuery);
    AssignBorVal();
    if (!ChordDatabaseError.isEmpty()) {
        dlg().messageBox(QStringLiteral("The chord database could not be opened; chords cannot "
                                        "be looked up until it is there.\r\n")
                             + ChordDatabaseError,
                         MsgButtons::OK, MsgIcon::Exclamation, AppTitle);
        return false;
    }
    AdoDel->refresh();
    AdoDel->moveFirst();
    return true;
}

void Form1::AssignBorVal()
{
    using kv::data::NoFingeringMark;
    // A value that is missing (no current record, NULL or empty) leaves what the buttons
    // show; the visibility rules run again on that.
    auto value = [this](const char *column) -> std::optional<QString> {
        if (!AdoDel)
            return std::nullopt;
        std::optional<QString> v = AdoDel->fieldText(QString::fromLatin1(column));
        if (v && v->isEmpty())
            return std::nullopt;
        return v;
    };
    if (const auto font = value("Mname"))
        GB1->Font()->setName(QStringLiteral("Korvella ") + *font);
    for (TalvenButton *b : {GB2, GB3, GB4, GB5, GB6})
        b->Font()->setName(GB1->Font()->Name());
    const char *glyphs[5] = {"Refum", "Refdois", "Reftres", "Refquatro", "Refcinco"};
    for (int i = 0; i < 5; ++i)
        if (const auto g = value(glyphs[i]))
            GB[i]->setCaption(*g);
    if (const auto course = value("Course"))
        LB->setText(*course);
    for (TalvenButton *b : {GB3, GB4, GB5})
        b->setVisible(b->Caption() != NoFingeringMark);
    GB6->setCaption(GB1->Caption() == QLatin1String("g") ? QStringLiteral("J") : NoFingeringMark);
    GB6->setVisible(GB6->Caption() != NoFingeringMark);
}

void Form1::AdoDel_MoveComplete()
{
    AssignBorVal();
}

FrmKorva &Form1::frmKorva()
{
    if (!m_frmKorva)
        m_frmKorva.reset(new FrmKorva(*m_chordHost, m_notationFont));
    return *m_frmKorva;
}

void Form1::UnloadFrmKorva()
{
    m_frmKorva.reset();
}

namespace {

// The mouse cursor is hidden while the run lasts and shown again whatever happens.
class HiddenCursor
{
public:
    HiddenCursor() { QApplication::setOverrideCursor(Qt::BlankCursor); }
    ~HiddenCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void Form1::mnuEditKorva_Click()
{
    ApplyNotationFontOption();
    FrmKorva &w = frmKorva();
    w.Text5FontName = m_notationFont;
    {
        std::optional<HiddenCursor> hidden(std::in_place);
        // The dictionary panel closes before the run.
        GB8_Click();
        connect(&w, &FrmKorva::resultShown, this, [&hidden] { hidden.reset(); });
        w.Timer2.start();
        w.exec();
    }
    UnloadFrmKorva();
}
