/*
 * Shows local HTML help pages in a text browser and decides itself where a clicked link leads.
 * showPage turns a page name into a file URL, and showUrl checks that the file exists before the
 * browser loads it and the window comes to the front. Clicked links arrive in follow, which sends
 * web links to the desktop and other local pages to showUrl, so they get the same check.
 */
#include "helpwindow.h"

#include "appfolders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpWindow::HelpWindow(DialogService *dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Korvella Help"));
    resize(640, 560);

    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Links are followed here, so that a missing page says so and web links go to the browser.
    browser->setOpenLinks(false);
    connect(browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);

    backButton = new QPushButton(QStringLiteral("Back"), this);
    contentsButton = new QPushButton(QStringLiteral("Contents"), this);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    backButton->setEnabled(false);
    connect(browser, &QTextBrowser::backwardAvailable, backButton, &QPushButton::setEnabled);
    connect(backButton, &QPushButton::clicked, browser, &QTextBrowser::backward);
    connect(contentsButton, &QPushButton::clicked, this, [this] { showPage(ContentsPage); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(backButton);
    buttons->addWidget(contentsButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser);
}

DialogService &HelpWindow::dlg() const
{
    // A null service is resolved at each use, not in the constructor, so the window takes what
    // dialogs() gives at that moment.
    return m_dialogs ? *m_dialogs : dialogs();
}

QString HelpWindow::HelpFolder()
{
    return DataPath(QStringLiteral("help"));
}

bool HelpWindow::showPage(const QString &page)
{
    // The anchor is split off first, because fromLocalFile would take "#" as part of the file
    // name: "index.html#keys" becomes the path of index.html plus the fragment "keys".
    QUrl url = QUrl::fromLocalFile(HelpFolder() + QLatin1Char('/') + page.section(QLatin1Char('#'), 0, 0));
    if (page.contains(QLatin1Char('#')))
        url.setFragment(page.section(QLatin1Char('#'), 1));
    return showUrl(url);
}

bool HelpWindow::showUrl(const QUrl &url)
{
    // toLocalFile leaves the fragment out, so the test is on the file alone; a folder fails it
    // too.
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile()) {
        dlg().messageBox(QStringLiteral("The help page \"%1\" could not be found.")
                             .arg(QDir::toNativeSeparators(file.filePath())),
                         MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
    browser->setSource(url);
    show();
    raise();
    activateWindow();
    return true;
}

void HelpWindow::follow(const QUrl &link)
{
    const QUrl target = browser->source().resolved(link);
    if (target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https")) {
        QDesktopServices::openUrl(target);
        return;
    }
    // Other schemes, such as mailto, are ignored.
    if (!target.isLocalFile())
        return;
    // An anchor within the page shown.
    if (target.adjusted(QUrl::RemoveFragment) == browser->source().adjusted(QUrl::RemoveFragment)) {
        browser->setSource(target);
        return;
    }
    showUrl(target);
}
