#pragma once
// The import of absences from the outside personnel system YORP (tables tblTrabConcepto and
// tblConcepto of its database, reached through the AS_CONTROL setting): each record that overlaps
// the range becomes an incapacity, a vacation or one permission per day, with its day-row marks.
// The company's absences of the kinds it writes are replaced only for the employees it imports
// and only around the range, in one transaction.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class nConnection;
class tCacheIncidencias;

namespace ImportaYorp {

// A row of the concept table: YORP's code and name, the company's code and its description.
struct Concepto {
    QString conc, desc;
    int clave = 0;
    QString descripcion;
};
// The table the window opens with.
const QList<Concepto>& conceptos();
// The range the window opens with: the fortnight of the day given (1 to 15, or 16 to the end of
// its month), as the import is run once a fortnight.
QPair<QDate, QDate> quincenaDe(const QDate& dia);
// The company code of the first row whose YORP code matches, ignoring case; 0 when none.
int buscarIncidencia(const QList<Concepto>& tabla, const QString& concepto);

// What a company code means: an incapacity of kind 1 to 3, a vacation, or a permission of one
// day with incidence kind (code - 100); anything else has no action.
enum class Accion { Ninguna, Incapacidad, Vacacion, Permiso };
Accion accion(int clave, int* tipo = nullptr);

// Opens YORP's database from the setting's text ("x|S|server|database|user|password" for a
// server, "x|A|file" for a database file; the password as the settings window sealed it).
bool conectarXavu(const QString& texto, nConnection& c, int& tipo);
// The same from the stored AS_CONTROL; on failure "No se pudo conectar a YORP, no se puede continuar".
bool Conectar(nConnection& c);

struct Registro {
    qint64 trabajador = 0;
    QString referencia;
    QDate inicio, fin;
    QString concepto;
};
// YORP's records that overlap the range, whole, by employee and concept. False after a failure
// went to the error reporter.
bool leer(nConnection& yorp, const QDate& desde, const QDate& hasta, QList<Registro>& registros);

struct Resultado {
    bool ok = false;        // false: nothing changed
    int importados = 0;     // records written
    QStringList avisos;     // records left out, one line each
};
// Replaces the company's absences of the imported employees by the records. avance(n, total)
// after each record.
Resultado importar(const QList<Registro>& registros, const QDate& desde, const QDate& hasta, const QList<Concepto>& tabla,
                   const std::function<void(int, int)>& avance = {});

// The writers, on the company connection, without a transaction of their own.
bool InsertaVacacion(long empleado, const QDate& inicio, double dias, const QDate& fin);
bool insertaPermiso(long empleado, const QDate& fecha, int clave, const QString& comentario, tCacheIncidencias& incidencias);
bool InsertaIncap(long empleado, int tipo, const QDate& inicio, const QDate& aplica, long dias, const QString& serie);
bool ActualizaMovimientos(const QDate& inicio, const QDate& fin, long empleado);

} // namespace ImportaYorp
