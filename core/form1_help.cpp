// Form1's Help and Examples menus: the help pages, the two example notations and the four
// web addresses.

#include "form1.h"

#include "appfolders.h"
#include "helpwindow.h"
#include "inisettings.h"
#include "richtextbox.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>

namespace {

struct WebLink
{
    const char *key;        // key of section "Links" in the settings file
    const char *address;    // used while the settings file names none
};

// The video with examples, the video clip, the home page and the social-network page.
constexpr WebLink kWebLinks[] = {
    {"VideoExamples", "https://korvella.example/videos/examples"},
    {"VideoClip", "https://korvella.example/videos/clip"},
    {"HomePage", "https://korvella.example/"},
    {"SocialPage", "https://social.example/korvella"},
};

} // namespace

HelpWindow *Form1::helpWindow()
{
    // One help window, beside the editor for the rest of the run once opened.
    auto *help = findChild<HelpWindow *>(QStringLiteral("HelpWindow"));
    if (!help)
        help = new HelpWindow(&dlg(), this);
    return help;
}

void Form1::mnuHlpTcs_Click()
{
    helpWindow()->showPage(HelpWindow::ContentsPage);
    GB8_Click();
}

void Form1::OpenExample(const QString &helpPage, const QString &document)
{
    mnuFileNew_Click();
    if (ModifiedFlag())
        return; // the user kept the document
    GB8_Click();
    helpWindow()->showPage(helpPage);
    GB8_Click();

    const QString path = DataPath(QStringLiteral("Examples/") + document);
    QString error;
    if (!rtftext->LoadFile(path, &error)) {
        dlg().messageBox(QStringLiteral("The example document \"%1\" could not be opened.\r\n%2")
                             .arg(document, error),
                         MsgButtons::OK, MsgIcon::Exclamation, AppTitle);
        return;
    }
    // An untitled, modified document: saving it asks for a name.
    Backup1();
}

void Form1::mnuEpl_Click()
{
    OpenExample(QStringLiteral("example1.html"), QStringLiteral("Abc Song.kvn"));
}

void Form1::mnuEpl2_Click()
{
    OpenExample(QStringLiteral("example2.html"), QStringLiteral("Amazing Grace.kvn"));
}

QString Form1::WebAddress(int n)
{
    if (n < 1 || n > int(std::size(kWebLinks)))
        return QString();
    const WebLink &link = kWebLinks[n - 1];
    const QString set = ReadIni(QStringLiteral("Links"), QString::fromLatin1(link.key)).trimmed();
    return set.isEmpty() ? QString::fromLatin1(link.address) : set;
}

void Form1::OpenWebAddress(int n)
{
    // Only web pages are opened: an address of any other kind could start a local program.
    const QUrl url(WebAddress(n), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        dlg().messageBox(QStringLiteral("\"%1\" is not a web address.").arg(WebAddress(n)),
                         MsgButtons::OK, MsgIcon::Exclamation, AppTitle);
        return;
    }
    QDesktopServices::openUrl(url);
}

void Form1::ExMovie1_Click()
{
    OpenWebAddress(1);
}

void Form1::ExMovie2_Click()
{
    OpenWebAddress(2);
}

void Form1::ExMovie3_Click()
{
    OpenWebAddress(3);
}

void Form1::ExMovie4_Click()
{
    OpenWebAddress(4);
}
