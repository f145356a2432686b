/*
 * Reads single parts out of zip packages and builds small packages for the tests. Reading goes
 * through the program's own zip reader, while writing calls minizip directly. A .docx is made by
 * wrapping the caller's body XML in a fixed document, adding the two package parts that lead to
 * it, and handing all three to the general zip writer. Nothing is kept between calls: each one
 * opens and closes its own file.
 */
#include "ZipParte.h"

#include "core/ZipPartes.h"

#include <QFile>
#include <zip.h>

namespace kvtest {

QByteArray parteZip(const QString& file, const char* part)
{
    QByteArray data;
    // Clearing drops whatever a failed read had already put in data. A part that exists but holds
    // no bytes gives the same empty result, so callers can't tell the two apart.
    if (!kv::zip::leeParte(file, QString::fromUtf8(part), data)) data.clear();
    return data;
}

bool escribeZip(const QString& file, const QList<QPair<QString, QByteArray>>& partes)
{
    QFile::remove(file);
    zipFile z = zipOpen64(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
    if (!z) return false;
    bool ok = true;
    for (const auto& [nombre, datos] : partes) {
        zip_fileinfo zi{};
        // The leading ok stops any further part from being opened once one step has failed.
        ok = ok && zipOpenNewFileInZip64(z, nombre.toUtf8().constData(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK
             && zipWriteInFileInZip(z, datos.constData(), unsigned(datos.size())) == ZIP_OK && zipCloseFileInZip(z) == ZIP_OK;
    }
    // zipClose stands first so that it runs even when ok is already false: it finishes the archive
    // and releases the handle.
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

bool escribeDocx(const QString& file, const QString& cuerpo)
{
    const QByteArray tipos =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/></Relationships>";
    // cuerpo goes in unescaped, so it must be well-formed XML, and only the prefixes w and w15 are
    // declared for it.
    const QByteArray documento =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\"><w:body>"
        + cuerpo.toUtf8() + "<w:sectPr/></w:body></w:document>";
    // The name word/document.xml must agree in three places: here, in the Override of tipos and in
    // the Target of rels.
    return escribeZip(file, {{QStringLiteral("[Content_Types].xml"), tipos},
                             {QStringLiteral("_rels/.rels"), rels},
                             {QStringLiteral("word/document.xml"), documento}});
}

} // namespace kvtest
