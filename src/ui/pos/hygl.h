#pragma once

// The member window TF_Hygl ("会员管理"): the member list with its search, the focused
// member's consumption history over a period, and the hub of the membership commands:
// add, modify and delete a member, the stored-value top-up of the selected members, the
// member levels (TF_Hyfl), the points rule (TF_Jfsz), print and export of the list.
//
// The commands whose windows are built elsewhere are offered only once those exist: the
// gift exchange (TF_Dhzp, with the focused card number in HandoffMode2), the member import
// (TF_Hygl_Import), the till printer settings (TF_PosPrinSet) and the preview of a till
// document of the history (setTillDocumentPreview).

#include "logic/core/datepresets.h"
#include "ui/blocks/masterlist.h"

#include <functional>

class QAction;
class QDateEdit;
class QLabel;
class QMenu;

// The preview of a till document by its number ("XS", "XT", "DH"), set by the window that
// builds it; until then the history's "查看单据" commands stay disabled.
using TillDocumentPreview = std::function<void(const QString& number, QWidget* parent)>;
void setTillDocumentPreview(TillDocumentPreview preview);

class TF_Hygl : public TF_MasterList {
    Q_OBJECT
public:
    explicit TF_Hygl(QWidget* parent = nullptr);

    TFGrid* historyGrid() const { return historyGrid_; }
    // The focused member's history over the period (F3, "查询(F3)", the presets, a new
    // focused member, every search).
    void setPosxsd();
    void applyPreset(DatePreset preset);
    // "会员续费": tops up the selected members by the amount the top-up dialog takes.
    void topUp();
    // "兑换赠品", "查看单据", "POS打印设置(&O)".
    void exchangeGifts();
    void previewTillDocument();
    void tillPrinterSettings();

protected:
    void shown() override;
    void addRow() override;
    void modifyRow(int row) override;
    void importRows() override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildHistory();
    // Enables the commands whose windows exist.
    void updateAvailability();

    QDateEdit* tdate1_ = nullptr;
    QDateEdit* tdate2_ = nullptr;
    QLabel* hyname_ = nullptr;
    TFGrid* historyGrid_ = nullptr;
    QMenu* historyMenu_ = nullptr;
    QAction* actPreview_ = nullptr;
    QAction* actPrinSet_ = nullptr;
    QAction* actImport_ = nullptr;
    QAction* actImportMenu_ = nullptr;
};
