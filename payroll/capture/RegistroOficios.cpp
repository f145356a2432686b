/*
 * Reads, stores and deletes an employee's entries in the REGISTRO OFICIOS table. An entry is
 * identified by employee, date and consecutive number, and Grabar() and borrar() both address it
 * by those three. leer() also fills in the name of each entry's pay period through
 * getPeriodoDesc().
 */
#include "payroll/capture/RegistroOficios.h"

#include "core/SqlEjecuta.h"

namespace kv::payroll::RegistroOficios {

namespace {

const QString kOfiModulo = QStringLiteral("PRO_CAPOFICIOS");

} // namespace

// A period that is not in the table gives an empty text, the default passed to the query.
QString getPeriodoDesc(int anio, int tipo, int numero)
{
    return kv::sql::escalar(QStringLiteral("SELECT IPNOM FROM [HISTORICO DE PERIODOS] WHERE IPYEAR = ? AND IPTIPO = ? AND IPNO = ?"),
                            {anio, tipo, numero}, kv::sql::Donde(kOfiModulo, QStringLiteral("getPeriodoDesc")), QString())
        .toString();
}

QList<Oficio> leer(long empleado)
{
    QList<Oficio> out;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO OFICIOS] WHERE Ofi_EmpCve = ? ORDER BY Ofi_Fecha, Ofi_Cons"),
                                   {qlonglong(empleado)}, kv::sql::Donde(kOfiModulo, QStringLiteral("Refill")));
    for (; !rs.eof(); rs.moveNext()) {
        Oficio o;
        o.fecha = rs.toDate(QStringLiteral("Ofi_Fecha"));
        o.cons = long(rs.toLong(QStringLiteral("Ofi_Cons")));
        o.usuario = int(rs.toLong(QStringLiteral("Ofi_Usuario")));
        o.modificado = rs.toDateTime(QStringLiteral("Ofi_Modificado"));
        o.descripcion = rs.text(QStringLiteral("Ofi_Desc"));
        o.comentario = rs.text(QStringLiteral("Ofi_Comentario"));
        o.oficio = rs.text(QStringLiteral("Ofi_Oficio"));
        o.anio = int(rs.toLong(QStringLiteral("Ofi_ipyear")));
        o.tipo = int(rs.toLong(QStringLiteral("Ofi_iptipo")));
        o.numero = int(rs.toLong(QStringLiteral("Ofi_ipno")));
        out << o;
    }
    // Period names are added after the recordset has been read through, with one query per entry.
    for (Oficio& o : out) o.periodo = getPeriodoDesc(o.anio, o.tipo, o.numero);
    return out;
}

// Tries an update first and inserts only when no row matched, so the caller need not know whether
// the entry exists.
bool Grabar(long empleado, const Oficio& o)
{
    const kv::sql::Donde donde(kOfiModulo, QStringLiteral("Grabar"));
    // Both statements take this one list, so its order must fit both. The three key values come
    // last: they fill the WHERE of the update and the last three placeholders of the insert.
    const QVariantList valores{o.descripcion, o.comentario, o.oficio, o.modificado, o.usuario, o.anio, o.tipo, o.numero,
                               qlonglong(empleado), o.fecha, qlonglong(o.cons)};
    const long n = kv::sql::ejecutar(QStringLiteral("UPDATE [REGISTRO OFICIOS] SET Ofi_Tipo = 0, Ofi_Inicio = NULL, Ofi_Desc = ?, "
                                                    "Ofi_Comentario = ?, Ofi_Oficio = ?, Ofi_Modificado = ?, Ofi_Usuario = ?, Ofi_ipyear = ?, "
                                                    "Ofi_iptipo = ?, Ofi_ipno = ? WHERE Ofi_EmpCve = ? AND Ofi_Fecha = ? AND Ofi_Cons = ?"),
                                     valores, donde);
    // A positive count means updated and a negative one a failure, which returns false without
    // trying the insert. Only 0 goes on to it.
    if (n != 0) return n > 0;
    return kv::sql::ejecutar(QStringLiteral("INSERT INTO [REGISTRO OFICIOS] (Ofi_Desc, Ofi_Comentario, Ofi_Oficio, Ofi_Modificado, "
                                            "Ofi_Usuario, Ofi_ipyear, Ofi_iptipo, Ofi_ipno, Ofi_EmpCve, Ofi_Fecha, Ofi_Cons, Ofi_Inicio, Ofi_Tipo) "
                                            "VALUES (?,?,?,?,?,?,?,?,?,?,?,NULL,0)"),
                             valores, donde) > 0;
}

// Succeeds also when no entry matched, since a count of 0 is accepted; only a negative result is a
// failure.
bool borrar(long empleado, const QDate& fecha, long cons)
{
    return kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO OFICIOS] WHERE Ofi_Fecha = ? AND Ofi_EmpCve = ? AND Ofi_Cons = ?"),
                             {fecha, qlonglong(empleado), qlonglong(cons)}, kv::sql::Donde(kOfiModulo, QStringLiteral("borrarRegistros"))) >= 0;
}

} // namespace kv::payroll::RegistroOficios
