#pragma once
// The payroll companies of [CATALOGO EMPRESAS]: where each one's payroll database is and the
// per-company pre-payroll settings. The database password is kept sealed with the installation
// key; it is opened only by whoever connects to that database, and only in memory.
#include <QList>
#include <QString>
#include <QStringList>

namespace kv::personnel::EmpresasNomina {

struct Empresa {
    long clave = 0;
    QString nombre;
    QString tipoBD;     // "A" database file, "S" database server
    QString nomina;     // the file path ("A") or the database name ("S")
    QString servidor;
    QString usuario;
    QString passwordGuardado; // as stored: sealed (or, from before sealing, as typed)
};

// The company's row; false when there is none or the read failed (reported).
bool leer(long clave, Empresa* e);
// Every company in key order (failures reported under modulo); ok false after a failed read.
QList<Empresa> todas(const QString& modulo, bool* ok = nullptr);
// The password to connect with; ok false (and an empty result) when the stored value cannot
// be opened with this installation's key.
QString passwordConexion(const Empresa& e, bool* ok = nullptr);

// The REGISTRO key of a company's setting, the one form its window writes and the pre-payroll
// reads: the name, then the number zero-padded to 2 digits ("EMPCONCF07"). A number of three
// digits follows a "_" ("EMPCONCF_707"): written plainly, 707 would share its absence concept with
// the seventh-day one of company 7 ("EMPCONCF7" + "07"), and 105 cut to 2 digits that of company 5.
QString claveRegistro(long clave, const QString& nombre);
// The six settings, in the order the window writes them.
const QStringList& ajustes();
// What a message calls a setting: its caption in the window.
QString nombreAjuste(const QString& nombre);

} // namespace kv::personnel::EmpresasNomina
