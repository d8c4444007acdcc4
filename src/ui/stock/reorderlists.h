#pragma once

// The reorder reference lists' add step, shared by the windows that offer "添加到进货参考"
// and "添加到退货参考" on a selected goods: HandoffCaller "jadd" or "tadd" and HandoffGoods
// are set; a goods not yet on the list gets its quantity through TF_Kccx_Sele, a goods
// already on it only after "参考中已存在该商品，是否修改数量？" is answered Yes (then
// HandoffCaller is "jmodi" or "tmodi").

#include <QString>

class QWidget;

void addJth(const QString& goods, bool purchase, QWidget* parent);
