#pragma once
// What the verification listings share: the status and additional-data tests made while reading
// (a captured row whose employee is gone passes the status tests), the department of the account
// box added to the department selection, the employee's name as listed, and the yield between
// rows that lets "Cancelar" stop a run.
#include <QString>
#include <QVariant>

class nRecordset;
class sPrinter;

namespace kv::reports::verif {

enum Imprimir { Todos = 1, Vigentes = 2, Bajas = 3 };
enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };

// Status chosen in "Imprimir" against the employee's NVIGENTE; Null (no employee) passes.
bool pasaEstatus(int imprimir, const QVariant& vigente);
// Additional-data codes (0 = "No definido") against NDATOS_ADICIONALES: characters 1-4 and 5-8.
bool pasaAdicionales(const QString& datos, int adicional1, int adicional2);
// Adds the department of the account box ("01 02") to the department selection, unless one of
// its items already names that department; a box without cost centre and department adds nothing.
void agregaDepartamento(QString& departamentos, const QString& cuenta);
// NNOM with "/" as blanks; "Empleado no encontrado" when the row has no employee.
QString nombreEmpleado(const nRecordset& rs, const QString& columna = QStringLiteral("NNOM"));
// Ends the current line when something was written on it.
void finLinea(sPrinter& p);
// Lets the window handle its events between rows; true once "Cancelar" was pressed.
bool cancelado(sPrinter& p);
// The first date later than the last: the message, and true.
bool periodoInvalido(const QDate& inicio, const QDate& fin, const QString& titulo);

} // namespace kv::reports::verif

class tCacheCCostos;
namespace kv::reports::verif {
// A department's full name for the group headers: its cost centre's name, " - " and its own.
// A part missing from the catalogue keeps the text the previous header gave it.
class NombreDepartamento {
public:
    explicit NombreDepartamento(tCacheCCostos& cache) : m_cache(cache) {}
    QString operator()(long cc, long dep);

private:
    tCacheCCostos& m_cache;
    QString m_cc, m_dep;
};
} // namespace kv::reports::verif
