#pragma once

// TF_Htgl ("合同管理"): the contract manager. Its list view browses in levels: the two
// partner kinds ("0"), all suppliers or all customers with their contract counts ("gs",
// "kh"), one partner's contracts ("gs" or "kh" + the partner's code) and the result of a
// contract search ("gsall", "khall"). A double click goes one level down (on a contract it
// opens the stored file), "后退" one level up. "增加", "修改" and "删除" act on the level
// shown: partners through the partner dialogs, contracts through the contract dialogs
// (htgl_add.h).

#include "ui/blocks/tfdialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;
class TFListView;

class TF_Htgl : public TFDialog {
    Q_OBJECT
public:
    explicit TF_Htgl(QWidget* parent = nullptr);

    QString level() const { return level_; }
    QString title() const;
    TFListView* listView() const { return list_; }
    QWidget* searchPanel() const { return searchPanel_; }
    QMenu* popupMenu() const { return menu_; }

    // The lists of the levels "0", "gs"/"kh" and the contract levels.
    void setStep0ListView();
    void setStep1ListView();
    void setStep2ListView();

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnFindClick();
    void btnBackClick();
    void btnStartSearchClick();
    // A double click on the item (nothing without one); a click on the item.
    void listViewDblClick(int item);
    void listViewClick(int item);

protected:
    void formShow() override;

private:
    QWidget* buildSearchPanel();
    QWidget* buildMiddle();
    void buildMenu();
    bool isContractLevel() const { return level_.size() > 2; }
    bool isSearchLevel() const { return level_ == QLatin1String("gsall") || level_ == QLatin1String("khall"); }
    void setTitle(const QString& text);
    void clearItemLabels();
    // The item labels: the caption and count, or date and handler, of the item clicked; a
    // list built anew shows them as it reads now.
    void showItemLabels(int item);
    void refreshItemLabels();
    static QString countCaption(const QString& level, const QString& key);
    void showLevelMessage(const QString& action);
    void deletePartner(int item);

    QString level_ = QStringLiteral("0");
    // The level and key of the item the labels describe ('' none).
    QString labelledLevel_;
    QString labelledKey_;
    QWidget* searchPanel_ = nullptr;
    QLineEdit* tkey_ = nullptr;
    QComboBox* comRange_ = nullptr;
    QLabel* lblTitle_ = nullptr;
    QLabel* lblItem1_ = nullptr;
    QLabel* lblItem2_ = nullptr;
    QLabel* lblItem3_ = nullptr;
    TFListView* list_ = nullptr;
    QMenu* menu_ = nullptr;
};
