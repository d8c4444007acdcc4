/*
 * Shows, replaces, clears and saves the photo of one goods, kept as a JPEG named after the goods
 * number in the data module's "picture" folder. formShow takes the goods number from HandoffMode2,
 * resets the state and loads any stored photo into image_. choosePicture loads a picked file into
 * image_, sets state_ to "2" and keeps the source path and lower-case suffix for savePicture.
 * savePicture either copies that file or re-encodes image_ onto the target. clearPicture deletes
 * the stored file at once. showImage is the one place that repaints the label from image_ and the
 * stretch box.
 */
#include "ui/masterdata/spxxgl_pic.h"

#include "logic/core/appstate.h"
#include "logic/core/datamodule.h"
#include "logic/base/safepath.h"
#include "ui/widgets/uiservices.h"
#include "ui/widgets/widgets.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>

// Returns an empty path when the number fails isPlainFileName, so such a number is never joined
// onto the folder; every caller treats empty as "no photo file". For example, "A001" gives
// <picture folder>/A001.jpg.
QString goodsPhotoPath(const QString& goodsSn)
{
    if (!isPlainFileName(goodsSn))
        return {};
    return fileInFolder(F_DataModule->path(QStringLiteral("picture")), goodsSn + QStringLiteral(".jpg"));
}

TF_Spxxgl_Pic::TF_Spxxgl_Pic(QWidget* parent)
    : TFDialog(parent)
{
    setObjectName(QStringLiteral("TF_Spxxgl_Pic"));
    setWindowTitle(QStringLiteral("采集照片"));
    resize(460, 420);
    auto* root = new QVBoxLayout(this);
    auto* pictures = new QHBoxLayout;
    imagePic_ = new QLabel(this);
    imagePic_->setObjectName(QStringLiteral("Image_Pic"));
    imagePic_->setFrameShape(QFrame::Box);
    imagePic_->setMinimumSize(320, 280);
    imagePic_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pictures->addWidget(imagePic_, 1);
    // No camera is connected to the picture page: the preview panel stays empty and hidden.
    auto* preview = new QFrame(this);
    preview->setObjectName(QStringLiteral("pnlPreview"));
    preview->hide();
    pictures->addWidget(preview);
    root->addLayout(pictures);

    auto* bottom = new QHBoxLayout;
    auto* clear = new QLabel(QStringLiteral("<a href=\"clear\">清除照片</a>"), this);
    clear->setObjectName(QStringLiteral("lblClear"));
    bottom->addWidget(clear);
    stretch_ = new QCheckBox(QStringLiteral("平铺"), this);
    stretch_->setObjectName(QStringLiteral("chkStretch"));
    bottom->addWidget(stretch_);
    bottom->addStretch();
    auto* btnCamera = new QPushButton(QStringLiteral("拍照"), this);
    btnCamera->setObjectName(QStringLiteral("btnCamera"));
    btnCamera->hide();
    bottom->addWidget(btnCamera);
    const auto addButton = [&](const QString& caption, const QString& name) {
        auto* b = makeButton(caption, name, this);
        bottom->addWidget(b);
        return b;
    };
    QPushButton* btnSave = addButton(QStringLiteral("保存"), QStringLiteral("btnSave"));
    QPushButton* btnSelect = addButton(QStringLiteral("选择"), QStringLiteral("btnSelect"));
    QPushButton* btnExit = addButton(QStringLiteral("退出"), QStringLiteral("btnExit"));
    root->addLayout(bottom);

    // The link's href is not looked at; any activation clears the picture.
    connect(clear, &QLabel::linkActivated, this, [this] { clearPicture(); });
    // Re-running showImage applies the new scaling mode at once, without reloading the picture.
    connect(stretch_, &QCheckBox::toggled, this, [this] { showImage(); });
    connect(btnSave, &QPushButton::clicked, this, &TF_Spxxgl_Pic::savePicture);
    connect(btnSelect, &QPushButton::clicked, this, &TF_Spxxgl_Pic::choosePicture);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Spxxgl_Pic::formShow()
{
    // Everything is reset on each show, so a choice made for the previous goods does not carry
    // over to this one.
    goodsSn_ = HandoffMode2;
    stretch_->setChecked(true);
    image_ = QImage();
    state_ = QStringLiteral("0");
    sourceFile_.clear();
    extension_.clear();
    const QString path = goodsPhotoPath(goodsSn_);
    // A missing or unreadable file leaves image_ null, and showImage then sets an empty pixmap.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        image_ = QImageReader(path).read();
    showImage();
}

void TF_Spxxgl_Pic::showImage()
{
    // When the box is checked, the label scales the picture to its own size. When it is unchecked,
    // the picture keeps its natural size, pinned top-left by the alignment set in the constructor.
    imagePic_->setScaledContents(stretch_->isChecked());
    imagePic_->setPixmap(image_.isNull() ? QPixmap() : QPixmap::fromImage(image_));
}

void TF_Spxxgl_Pic::choosePicture()
{
    const QString file = ui().openFileName(this, QStringLiteral("选择照片"), QString(),
                                           QStringLiteral("图片文件 (*.bmp *.jpg *.gif)"));
    // A cancelled file dialog returns an empty name and leaves the current picture and state
    // untouched.
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    const QImage img = reader.read();
    // An unreadable file also keeps the previous picture and state.
    if (img.isNull()) {
        showInfo(QStringLiteral("无法读取图片文件：") + QFileInfo(file).fileName(), this);
        return;
    }
    state_ = QStringLiteral("2");
    sourceFile_ = file;
    // savePicture uses this suffix to choose between a byte copy and a JPEG re-encode.
    extension_ = QFileInfo(file).suffix().toLower();
    image_ = img;
    showImage();
}

// Deletes the stored file immediately, without waiting for Save, and leaves state_ as it is.
void TF_Spxxgl_Pic::clearPicture()
{
    image_ = QImage();
    showImage();
    const QString path = goodsPhotoPath(goodsSn_);
    if (!path.isEmpty())
        QFile::remove(path);
}

void TF_Spxxgl_Pic::savePicture()
{
    // Nothing was chosen since the window was shown, so there is nothing to write; the dialog just
    // closes as accepted.
    if (state_ == QLatin1String("0")) {
        accept();
        return;
    }
    const QString target = goodsPhotoPath(goodsSn_);
    if (target.isEmpty()) {
        showInfo(QStringLiteral("商品编号不能作为照片文件名，照片未保存！"), this);
        return;
    }
    // Creates the picture folder if it does not exist yet.
    QDir().mkpath(QFileInfo(target).absolutePath());
    bool ok = false;
    // A jpg/jpeg source is copied byte for byte, which avoids a second lossy encode. QSaveFile
    // writes to a temporary file and replaces the target only on commit, so a failed write keeps
    // the old photo.
    if (extension_ == QLatin1String("jpg") || extension_ == QLatin1String("jpeg")) {
        // A JPEG file is stored as it is.
        QFile src(sourceFile_);
        QSaveFile out(target);
        if (src.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
            out.write(src.readAll());
            ok = out.commit();
        }
    } else {
        QSaveFile out(target);
        if (out.open(QIODevice::WriteOnly))
            ok = image_.convertToFormat(QImage::Format_RGB32).save(&out, "JPG", 85) && out.commit();
    }
    // On failure the dialog stays open, so the user can retry or exit.
    if (!ok) {
        showInfo(QStringLiteral("照片保存失败：") + target, this);
        return;
    }
    accept();
}
