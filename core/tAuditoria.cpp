/*
 * Appends audit records to one text file per user, held open between calls in a pointer that the
 * whole namespace shares. The pointer is set only after a successful open, so its being non-null
 * is what tells the other functions that auditing is on.
 */
#include "core/tAuditoria.h"

#include "controls/ArchivoPrivado.h"
#include "core/DataFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <memory>

namespace tAuditoria {

namespace {
std::unique_ptr<QFile> g_file;
long g_usuario = 0;
} // namespace

bool AuditoriaOpen(long usuario)
{
    // Closing first means that a failed open leaves auditing off instead of writing on into the
    // previous user's file.
    AuditoriaClose();
    // The statements it keeps carry company data.
    kv::creaCarpetaPrivada(kv::dataFile(QStringLiteral("Auditoria")));
    auto f = std::make_unique<QFile>(kv::dataFile(QStringLiteral("Auditoria/Usuario%1.aud").arg(usuario)));
    if (!kv::abrePrivado(*f, QIODevice::Append | QIODevice::Text)) return false;
    g_file = std::move(f);
    g_usuario = usuario;
    return true;
}

void Auditoria(const QString& tabla, int update, const QString& sql)
{
    if (!g_file) return;
    // Line feeds in the SQL become blanks to keep a record on one line, such as 05/01/2024
    // 08:30:00|7|tabla|1|UPDATE ...
    QString linea = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QLatin1Char('|')
                    + QString::number(g_usuario) + QLatin1Char('|') + tabla + QLatin1Char('|') + QString::number(update)
                    + QLatin1Char('|') + QString(sql).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    g_file->write(linea.toUtf8());
    g_file->flush();
}

void AuditoriaClose()
{
    if (g_file) g_file->close();
    g_file.reset();
    g_usuario = 0;
}

bool abierta()
{
    return g_file != nullptr;
}

QString archivo()
{
    return g_file ? g_file->fileName() : QString();
}

} // namespace tAuditoria
