#pragma once
// The statement audit of the signed-in user: the INSERT and UPDATE statements that the
// statement builder runs with its audit flag, one line each in the user's audit file of the
// data folder.
#include <QString>

namespace tAuditoria {

// Opens (appends to) the audit file of a user at login.
bool AuditoriaOpen(long usuario);
// Records one statement: table, 1 for an UPDATE or 0 for an INSERT, and its text. Nothing is
// written while no audit file is open.
void Auditoria(const QString& tabla, int update, const QString& sql);
// Closes the audit file.
void AuditoriaClose();
bool abierta();
// The file of the open audit ("" when closed).
QString archivo();

} // namespace tAuditoria
