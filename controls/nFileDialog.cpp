#include "nFileDialog.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStyle>

namespace {

// Icons and type names from a file's name: nothing of the file is read.
class NameOnlyIcons final : public QAbstractFileIconProvider {
public:
    NameOnlyIcons()
        : m_drive(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon)),
          m_folder(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
          m_file(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
    {
    }
    using QAbstractFileIconProvider::icon;
    // (Also asked from the dialog's own thread: only copies of what was made here.)
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot()) return m_drive;
        return info.isDir() ? m_folder : m_file;
    }
    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile()) return QAbstractFileIconProvider::type(info); // a folder's or a drive's: no file read
        const QMimeType t = m_mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return t.comment().isEmpty() ? t.name() : t.comment();
    }

private:
    QIcon m_drive, m_folder, m_file;
    QMimeDatabase m_mimes;
};

// Shared by every dialog and never destroyed (a dialog does not own its provider).
QAbstractFileIconProvider* nameOnlyIcons()
{
    static auto* p = new NameOnlyIcons;
    return p;
}

QString chosen(QFileDialog& d, QString* selectedFilter)
{
    if (selectedFilter && !selectedFilter->isEmpty()) d.selectNameFilter(*selectedFilter);
    if (d.exec() != QDialog::Accepted) return QString();
    if (selectedFilter) *selectedFilter = d.selectedNameFilter();
    return d.selectedFiles().value(0);
}

} // namespace

nFileDialog::nFileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
    : QFileDialog(parent, caption, directory, filter)
{
    // Before the event loop runs: the folder is read in a thread of the dialog's own, and each
    // file's icon and type are asked here as its row arrives.
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(nameOnlyIcons());
}

QString nFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                     QString* selectedFilter)
{
    nFileDialog d(parent, caption, dir, filter);
    d.setFileMode(QFileDialog::ExistingFile);
    return chosen(d, selectedFilter);
}

QString nFileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                                     QString* selectedFilter)
{
    nFileDialog d(parent, caption, dir, filter);
    d.setFileMode(QFileDialog::AnyFile);
    d.setAcceptMode(QFileDialog::AcceptSave);
    return chosen(d, selectedFilter);
}

QString nFileDialog::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    nFileDialog d(parent, caption, dir);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    return chosen(d, nullptr);
}
