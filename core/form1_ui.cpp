// Form1's menus and toolbar, built from their table (data/ui/form1_ui.inc), and the
// toolbar's click handlers.

#include "form1.h"

#include "psound.h"

#include <QAction>
#include <QActionGroup>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QLayout>
#include <QToolBar>
#include <QToolButton>

#include "ui/form1_ui.inc"

namespace {

using namespace kv::form1ui;

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Picture numbers start at 1, so number 1 takes kPictures[0]. A number outside the table, such as
// 0, gives an empty icon. A desktop theme's icon is preferred where the table names one, with the
// built-in SVG as the fallback.
QIcon picture(int number)
{
    if (number < 1 || number > int(std::size(kPictures)))
        return {};
    const Picture &p = kPictures[number - 1];
    const QIcon own(QStringLiteral(":/kv/icons/%1.svg").arg(text(p.file)));
    return p.themeName[0] ? QIcon::fromTheme(text(p.themeName), own) : own;
}

} // namespace

// Builds the menus in one pass over kRows, each row finding its parent among the menus made so
// far. It has to run before buildToolbar, which looks up the finished actions by object name to
// tie buttons to them.
void Form1::buildMenus()
{
    QHash<QString, QMenu *> menus;
    QHash<QString, QAction *> actions;

    for (const Row &row : kRows) {
        const QString name = text(row.name);
        const QString parentName = text(row.parent);
        // Toolbar buttons and the drop-down button's menu: buildToolbar.
        if (parentName == QLatin1String("TB"))
            continue;
        // A menu's row must stand before the rows of its items, because an item whose parent is
        // not yet known is dropped without a message. The drop-down button's items also leave
        // here, since their parent is a toolbar key and not a menu.
        if (!parentName.isEmpty() && !menus.contains(parentName))
            continue;
        QMenu *parentMenu = parentName.isEmpty() ? nullptr : menus.value(parentName);
        QAction *action = nullptr;
        switch (row.kind) {
        case Kind::Menu: {
            QMenu *menu = parentMenu ? parentMenu->addMenu(text(row.caption))
                                     : menuBar()->addMenu(text(row.caption));
            menu->setObjectName(name);
            menus.insert(name, menu);
            // The table can hold a pointer to a Form1 member; the new menu is stored in that
            // field, as row.item does for actions below.
            if (row.menu)
                this->*row.menu = menu;
            // The menu's own action stands for it from here on, so the name, visibility and
            // enabled state below apply to menus and items alike.
            action = menu->menuAction();
            break;
        }
        case Kind::Separator:
            action = parentMenu ? parentMenu->addSeparator() : menuBar()->addSeparator();
            break;
        default:
            // Form1 owns the action, so findChild still reaches an unlisted item that is in no
            // menu.
            action = new QAction(text(row.caption), this);
            if (parentMenu)
                parentMenu->addAction(action);
            else if (!(row.state & Unlisted))
                menuBar()->addAction(action);
            break;
        }
        action->setObjectName(name);
        if (row.shortcut[0] != '\0')
            action->setShortcut(QKeySequence(text(row.shortcut)));
        // A hidden QAction also reads as disabled, so an item that is never shown and only
        // carries its Enabled state stays out of the menus instead of being hidden.
        if (!(row.state & Unlisted))
            action->setVisible(!(row.state & Hidden));
        action->setEnabled(!(row.state & Off));
        if (row.item)
            this->*row.item = action;
        // Only plain items are connected here. The handler is a member function pointer, copied
        // into the lambda and called on this form.
        if (row.handler && row.kind == Kind::Item) {
            const Handler handler = row.handler;
            connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        }
        actions.insert(name, action);
    }

    // The table needs a row for each number from 0 to Count, because copyRecentToMenu uses every
    // entry without a null check. Entry 0 gets no numbered click handler; the others pass on their
    // own number.
    for (int i = 0; i <= RecentFiles::Count; ++i)
        mnuRecentFile[i] = actions.value(QStringLiteral("mnuRecentFile%1").arg(i));
    for (int i = 1; i <= RecentFiles::Count; ++i)
        connect(mnuRecentFile[i], &QAction::triggered, this, [this, i] { mnuRecentFile_Click(i); });
}

// Fills m_tbButtons, m_tbKeys and m_tbHandlers in step, one entry per toolbar row with gaps
// included, so button n is entry n - 1 in all three. Adding to one list without the others would
// shift keys and commands against their buttons.
void Form1::buildToolbar()
{
    TB = new QToolBar(this);
    TB->setObjectName(QStringLiteral("TB"));
    TB->setMovable(false);
    TB->setFloatable(false);
    TB->setIconSize(QSize(16, 16));
    TB->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Keeps the toolbar out of the main window's context menu, where the user could otherwise
    // switch it off.
    TB->toggleViewAction()->setVisible(false);
    TB->layout()->setContentsMargins(0, 0, 0, 0);
    addToolBar(Qt::TopToolBarArea, TB);

    auto *alignGroup = new QActionGroup(this);
    // At most one button of the group is down, and clicking that one releases it, so none may be
    // down.
    alignGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QHash<QString, QMenu *> buttonMenus;

    for (const Row &row : kRows) {
        const QString parentName = text(row.parent);
        // Items of a drop-down button must follow the button's row. They go into m_tbMenuItems and
        // take no toolbar number, so they do not shift the buttons after them.
        if (buttonMenus.contains(parentName)) {
            auto *action = buttonMenus.value(parentName)->addAction(text(row.caption));
            const QString key = text(row.name);
            action->setObjectName(key);
            m_tbMenuItems.emplace_back(action, row.handler);
            connect(action, &QAction::triggered, this, [this, key] { TB_ButtonMenuClick(key); });
            continue;
        }
        if (parentName != QLatin1String("TB"))
            continue;
        // Taken before the lists grow, so it is the number this row will have. Gaps count too: in
        // button, gap, button, the second button is number 3.
        const int index = int(m_tbButtons.size()) + 1;
        const QString key = text(row.name);
        QAction *action = nullptr;
        if (row.kind == Kind::Gap) {
            action = TB->addSeparator();
        } else {
            action = TB->addAction(picture(row.picture), key);
            action->setObjectName(QStringLiteral("TB_") + key);
            action->setProperty("key", key);
            action->setToolTip(text(row.tooltip));
            action->setCheckable(row.kind == Kind::Check || row.kind == Kind::Group);
            if (row.kind == Kind::Group)
                alignGroup->addAction(action);
            if (row.kind == Kind::DropDown) {
                auto *menu = new QMenu(this);
                menu->setObjectName(key + QStringLiteral("_Menu"));
                action->setMenu(menu);
                // The button's face still runs its own command; only the arrow beside it opens the
                // menu.
                if (auto *tool = qobject_cast<QToolButton *>(TB->widgetForAction(action)))
                    tool->setPopupMode(QToolButton::MenuButtonPopup);
                buttonMenus.insert(key, menu);
            }
            connect(action, &QAction::triggered, this, [this, index] { TB_ButtonClick(index); });
        }
        action->setVisible(!(row.state & Hidden));
        action->setEnabled(!(row.state & Off));
        if (row.follows[0] != '\0') {
            if (QAction *item = findChild<QAction *>(text(row.follows))) {
                // The signal reports later changes only, so the present state is copied first,
                // replacing the one set from Off. From then on, enabling or disabling the menu
                // item is enough to carry the button along.
                action->setEnabled(item->isEnabled());
                connect(item, &QAction::enabledChanged, action, &QAction::setEnabled);
            }
        }
        m_tbButtons.push_back(action);
        m_tbKeys.append(row.kind == Kind::Gap ? QString() : key);
        m_tbHandlers.push_back(row.handler);
    }
}

QAction *Form1::TB_Button(int index) const
{
    return index >= 1 && index <= int(m_tbButtons.size()) ? m_tbButtons[index - 1] : nullptr;
}

QString Form1::TB_Key(int index) const
{
    return index >= 1 && index <= m_tbKeys.size() ? m_tbKeys.at(index - 1) : QString();
}

QAction *Form1::TB_ButtonByKey(const QString &key) const
{
    // Gaps are stored with an empty key, so searching for an empty key would return a separator;
    // it is answered with null instead.
    const int i = key.isEmpty() ? -1 : m_tbKeys.indexOf(key);
    return i < 0 ? nullptr : m_tbButtons[i];
}

// Items are matched by object name, which is the table key, because setSpellingCaptions rewrites
// their captions.
QAction *Form1::TB_ButtonMenuItem(const QString &key) const
{
    for (const auto &[action, handler] : m_tbMenuItems)
        if (action->objectName() == key)
            return action;
    return nullptr;
}

void Form1::TB_ButtonClick(int index)
{
    // The sound starts first, also when the command then opens a modal window.
    PlayClick();
    // Back from the button number to the list position. A row without a handler gives the sound
    // and nothing more.
    const int i = index - 1;
    if (i >= 0 && i < int(m_tbHandlers.size()) && m_tbHandlers[i])
        (this->*m_tbHandlers[i])();
}

void Form1::TB_ButtonMenuClick(const QString &key)
{
    for (const auto &[action, handler] : m_tbMenuItems)
        if (action->objectName() == key && handler)
            (this->*handler)();
    // The choice of spelling is kept in the history, but is no change of the document.
    Backup();
}
