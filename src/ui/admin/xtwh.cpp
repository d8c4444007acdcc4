/*
 * Builds the maintenance hub, where one static table of entries drives both the layout and the
 * click handling. The constructor turns each entry into a large tool button on a four-column grid,
 * or into an action of the branch drop-down. Every click reaches runEntry by object name.
 * refreshEntries sets each control's enabled state from the window registry, once at construction
 * and again at each show. runEntry finds the entry again, applies its guard, and only then asks
 * the registry to show the window.
 */
#include "ui/admin/xtwh.h"

#include "logic/core/datamodule.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/windowregistry.h"

#include <QAction>
#include <QGridLayout>
#include <QIcon>
#include <QMenu>
#include <QToolButton>

// Built once, on the first call. Its order is the grid order, and the entries whose last field is
// true become items of the branch drop-down instead of buttons.
const std::vector<HubEntry>& hubEntries()
{
    using G = HubEntry::Guard;
    using C = Command;
    static const std::vector<HubEntry> entries = {
        {"btnBackup", "备份/恢复数据", G::Right, C::BackupRestore, "TF_Backup"},
        {"btnSjql", "软件数据清理", G::Administrator, std::nullopt, "TF_Sjql"},
        {"btnPwdModi", "修改密码", G::None, std::nullopt, "TF_PwdModi"},
        {"btnViewLog", "查看日志", G::Right, C::ViewLog, "TF_ViewLog"},
        {"btnNzjs", "年终结算", G::Administrator, std::nullopt, "TF_Nzjs"},
        {"btnQcjz", "期初建账", G::Right, C::OpeningStock, "TF_Qcjz"},
        {"btnTmdy", "条码打印", G::Right, C::BarcodeLabels, "TF_Tmdy"},
        {"N_Fdsz", "分店名设置(&Y)", G::Administrator, std::nullopt, "TF_Fdsz", true},
        {"N_FdExport", "本店数据导出(&Z)", G::Administrator, std::nullopt, "TF_FdExport", true},
        {"btnSkin", "更换皮肤", G::Right, C::Skin, "TF_Skin"},
        {"btnRole", "角色管理", G::Administrator, std::nullopt, "TF_Role"},
    };
    return entries;
}

namespace {

// Searches the table in order by object name. The pointer refers into the static table, so it
// stays valid; an unknown name gives null.
const HubEntry* entryNamed(const QString& objectName)
{
    for (const HubEntry& e : hubEntries()) {
        if (e.objectName == objectName)
            return &e;
    }
    return nullptr;
}

QString iconOf(const QString& objectName)
{
    static const QHash<QString, QString> icons = {
        {"btnBackup", "document-save"},      {"btnSjql", "edit-cut"},
        {"btnPwdModi", "dialog-password"},   {"btnViewLog", "accessories-text-editor"},
        {"btnNzjs", "appointment-new"},      {"btnQcjz", "emblem-package"},
        {"btnTmdy", "document-print"},       {"btnFdgl", "mail-send-receive"},
        {"btnSkin", "preferences-desktop-theme"}, {"btnRole", "system-users"},
    };
    // A name that is not in the hash gives an empty icon name inside the path.
    return QStringLiteral(":/pictures/icons/") + icons.value(objectName) + QStringLiteral(".png");
}

QToolButton* bigButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    // The button is parented to the hub, so Qt deletes it with the window.
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setIcon(QIcon(iconOf(objectName)));
    b->setIconSize(QSize(48, 48));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumSize(120, 96);
    b->setAutoRaise(true);
    return b;
}

} // namespace

TF_Xtwh::TF_Xtwh(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Xtwh"));
    setWindowTitle(QStringLiteral("系统维护"));

    auto* grid = new QGridLayout(this);
    grid->setSpacing(12);
    grid->setContentsMargins(20, 20, 20, 20);
    PopupMenu_Fd = new QMenu(this);
    PopupMenu_Fd->setObjectName(QStringLiteral("PopupMenu_Fd"));
    // Set here because the loop tests it, so that the drop-down button is created only once.
    btnFdgl = nullptr;
    int cell = 0;
    // Cells fill by rows, four per row, so cell 5 is row 1, column 1. With the shown table, the
    // drop-down button takes cell 7 (row 1, column 3) at the first branch item. The second branch
    // item takes no cell, and btnSkin follows at cell 8 (row 2, column 0).
    for (const HubEntry& e : hubEntries()) {
        if (e.inBranchMenu) {
            if (!btnFdgl) {
                btnFdgl = bigButton(this, QStringLiteral("btnFdgl"), QStringLiteral("分店管理"));
                btnFdgl->setMenu(PopupMenu_Fd);
                btnFdgl->setPopupMode(QToolButton::InstantPopup);
                grid->addWidget(btnFdgl, cell / 4, cell % 4);
                ++cell;
            }
            QAction* a = PopupMenu_Fd->addAction(e.caption);
            a->setObjectName(e.objectName);
            // The name is captured by value and resolved again at click time through runEntry.
            connect(a, &QAction::triggered, this, [this, name = e.objectName] { runEntry(name); });
            continue;
        }
        QToolButton* b = bigButton(this, e.objectName, e.caption);
        connect(b, &QToolButton::clicked, this, [this, name = e.objectName] { runEntry(name); });
        grid->addWidget(b, cell / 4, cell % 4);
        ++cell;
    }
    // Sets the enabled states before the first show; formShow repeats this.
    refreshEntries();
}

void TF_Xtwh::formShow()
{
    refreshEntries();
}

void TF_Xtwh::refreshEntries()
{
    const WindowRegistry& registry = WindowRegistry::instance();
    bool anyBranch = false;
    for (const HubEntry& e : hubEntries()) {
        const bool built = registry.has(e.windowClass);
        const QString hint = built ? QString() : QStringLiteral("（尚未安装）");
        if (e.inBranchMenu) {
            // Drop-down items are searched among the menu's children because addAction parented
            // them to the menu. The drop-down button ends up enabled when at least one of its
            // items' windows is built.
            if (QAction* a = PopupMenu_Fd->findChild<QAction*>(e.objectName)) {
                a->setEnabled(built);
                a->setToolTip(e.caption + hint);
            }
            anyBranch = anyBranch || built;
        } else if (auto* b = findChild<QToolButton*>(e.objectName)) {
            b->setEnabled(built);
            b->setToolTip(e.caption + hint);
        }
    }
    if (btnFdgl)
        btnFdgl->setEnabled(anyBranch);
}

void TF_Xtwh::runEntry(const QString& objectName)
{
    const HubEntry* e = entryNamed(objectName);
    // Checked again here because runEntry is public and can be called by name for a control that
    // refreshEntries disabled.
    if (!e || !WindowRegistry::instance().has(e->windowClass))
        return;
    switch (e->guard) {
    case HubEntry::Guard::Right: {
        // The main window's rights routine: the same right, the same refusal.
        bool allowed = false;
        // If guarded reports failure, the rights query did not complete and nothing opens. Each
        // Right entry in the shown table carries its command.
        if (!guarded([&] { allowed = isCommandAllowed(F_DataModule->db(), *e->command); }))
            return;
        if (!allowed) {
            showInfo(refusalText(*e->command), this);
            return;
        }
        break;
    }
    case HubEntry::Guard::Administrator:
        if (!isAdministratorRole()) {
            showInfo(administratorOnlyRefusalText(), this);
            return;
        }
        break;
    case HubEntry::Guard::None:
        break;
    }
    WindowRegistry::instance().show(e->windowClass);
}
