#pragma once

// Partner types and regions: one dialog, "基本资料设置", configured three ways and registered
// as TF_Khgl_Type (customer types), TF_Ghsgl_Type (supplier types) and TF_Zone (regions).
//
// The dialog lists its table and edits in an inline panel (RzPanel_Operate). Its own "退出"
// button (btnExit) hands the current entry's name back to the opener named by HandoffCaller
// and closes; Esc and the close box close without touching the opener.
//
// An opener (the partner add and modify dialogs) registers its combo once under its tag,
// then sets the tag around the show:
//     registerPartnerListCombo(PartnerListKind::CustomerType, "khgl_add", comType);
//     registerPartnerListCombo(PartnerListKind::Zone, "khgl_add", comZone);
//     ...
//     HandoffCaller = "khgl_add";
//     WindowRegistry::instance().show("TF_Khgl_Type");
//     HandoffCaller.clear();
// The combo is then refilled (a blank first item, then the names by id) and selects the
// handed-back name. The customer type dialog answers "khgl_add" and "khgl_modi", the
// supplier type dialog "ghsgl_add" and "ghsgl_modi", the region dialog all four.

#include "ui/blocks/tfdialog.h"
#include "logic/masterdata/masterwrites.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class SharedQuery;
class TFGrid;

// The handback channel of each list ("khtype", "ghstype", "zone").
QString partnerListChannel(PartnerListKind kind);
// The tags a list answers.
QStringList partnerListTags(PartnerListKind kind);
// Refills a type or region combo: a blank item, then every name ordered by id; selects the
// item equal to `select` (the blank item for '', none when absent).
void refillPartnerListCombo(QComboBox* combo, PartnerListKind kind, const QString& select);
// Registers the combo as the receiver of that list's choice for the tag (removed with the combo).
void registerPartnerListCombo(PartnerListKind kind, const QString& tag, QComboBox* combo);

class TF_Zone : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Zone(PartnerListKind kind, QWidget* parent = nullptr);

    PartnerListKind kind() const { return kind_; }
    TFGrid* grid() const { return grid_; }
    SharedQuery& query() const;
    // "Add", "Modi" or ''.
    QString mode() const { return mode_; }
    bool isEditing() const;

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnExitClick();
    void btnExit2Click();
    void btnOKClick();
    void setModiValue();
    void setBtnStatus(bool browsing);

protected:
    void formShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Config {
        QString className;
        QString tabCaption;
        QString nameCaption;   // grid column and panel label
        QString emptyMessage;
        QString inUseMessage;
        QString deleteQuestion;
        bool typingFilter = true;
        bool modifyNeedsRows = true;
    };
    static Config config(PartnerListKind kind);
    QString currentName() const;
    void reopenOn(qint64 id);

    PartnerListKind kind_;
    Config cfg_;
    PartnerListTable table_;
    QString mode_;
    TFGrid* grid_;
    QWidget* panel_;
    QLineEdit* tname_;
    QCheckBox* chkDefault_;
    QPushButton* btnAdd_;
    QPushButton* btnModi_;
};
