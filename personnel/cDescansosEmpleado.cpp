/*
 * Reads and writes the tables behind the employee window's side grids. Rest-day weeks make a round
 * trip: leer fills a list, the caller edits it and marks weeks as changed, and grabar or eliminar
 * writes the result back and keeps the mask in the employee row in step. The histories of
 * movements, ID cards and lateness locks go one way, from table rows to display texts. No state is
 * held between calls, so the caller owns the lists, and a read that fails returns false with its
 * list already emptied.
 */
#include "personnel/cDescansosEmpleado.h"

#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tUsuarios.h"
#include "personnel/EmpleadoMovtos.h"

namespace {

const QString kDescModulo = QStringLiteral("VA_EMPLEADOS");

// Tries the value as a date with time first and falls back to a plain date. A null value converts
// to neither and comes out as an invalid QDate.
QDate descFecha(const QVariant& v)
{
    return v.toDateTime().isValid() ? v.toDateTime().date() : v.toDate();
}

// A null text would be stored as Null; the text columns hold "" instead.
QString descTexto(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

QString cDescansosEmpleado::listaDias(const QString& mascara)
{
    // Each name but the last carries its own comma, so only a mask without Sunday ends in one, and
    // that one is chopped below: "NNNNNSS" gives "SA,DO", while "SNNNNNN" gives "LU," and then
    // "LU". A mask shorter than seven letters just ends the loop early.
    static const char* const dias[7] = {"LU,", "MA,", "MI,", "JU,", "VI,", "SA,", "DO"};
    QString s;
    for (int i = 0; i < 7 && i < mascara.size(); ++i)
        if (mascara.at(i).toUpper() == QLatin1Char('S')) s += QLatin1String(dias[i]);
    if (s.endsWith(QLatin1Char(','))) s.chop(1);
    return s;
}

// Integer division drops the group: 2750 gives type 2, where rounding 2.75 would give 3.
int cDescansosEmpleado::tipoNomina(long nomina)
{
    // A payroll code is type * 1000 + group: rounding would move groups 500..999 to the next type.
    return int(nomina / 1000);
}

bool cDescansosEmpleado::leer(long empleado, QList<Semana>& semanas)
{
    // The LEFT JOIN keeps weeks whose user has no row in [USUARIOS DERECHOS]; an inner join would
    // hide them from the grid.
    semanas.clear();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT MD.*, UD.NOMBRE FROM [MOVIMIENTOS DESCANSOS] AS MD LEFT JOIN "
                                                  "[USUARIOS DERECHOS] AS UD ON MD.MOV_USUARIO = UD.USUARIO_ID "
                                                  "WHERE MD.MOV_EMPCVE = ? ORDER BY MD.MOV_FINI DESC"),
                                   {qlonglong(empleado)}, {kDescModulo, QStringLiteral("CargarMovtosDescansos")});
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        Semana s;
        // Both dates start equal, so a later difference between them is what tells grabar that the
        // week was moved.
        s.fecha = s.fechaOriginal = descFecha(rs.value(QStringLiteral("MOV_FINI")));
        s.mascara = rs.text(QStringLiteral("MOV_DIA"));
        // The shift is stored as text. Blank or non-numeric text converts to 0 and a negative
        // number is raised to 0, which means no shift.
        s.turno = qMax(0, rs.text(QStringLiteral("MOV_TURNOS")).trimmed().toInt());
        s.docto = rs.text(QStringLiteral("Mov_Docto"));
        s.usuario = rs.text(QStringLiteral("NOMBRE"));
        semanas << s;
    }
    return true;
}

// Goes through the weeks in list order and returns at the first failing statement. Weeks without
// the changed mark or without a valid date are skipped without an error.
bool cDescansosEmpleado::grabar(long empleado, QList<Semana>& semanas, const QString& turnoPor, bool turnoEnDesc, int usuario)
{
    const kv::sql::Donde donde(kDescModulo, QStringLiteral("GrabaDiasDesc"));
    for (int i = 0; i < semanas.size(); ++i) {
        Semana& s = semanas[i];
        if (!s.cambiada || !s.fecha.isValid()) continue;
        // Index 0 is the newest week only while the list keeps the order leer gave it. The
        // employee's mask is written only if that first week itself changed; a change further down
        // leaves NDIASDESC alone.
        if (i == 0 && turnoPor.trimmed().toUpper() != QLatin1String("E")) {
            if (kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDIASDESC = ? WHERE NTRAB = ?"),
                                  {descTexto(s.mascara), qlonglong(empleado)}, donde)
                < 0)
                return false;
        }
        const QString turno = s.turno > 0 ? QString::number(s.turno) : QStringLiteral("");
        const QDateTime ahora = QDateTime::currentDateTime();
        // A week moved to another date leaves its old key; a week already stored under the new
        // date is the one it replaces.
        const bool movida = s.fechaOriginal.isValid() && s.fechaOriginal != s.fecha;
        // A week moved from the 3rd to the 10th first loses its row of the 3rd. The UPDATE below
        // then overwrites a row of the 10th if there is one, else the INSERT adds it. Without this
        // step the week would remain stored under both dates.
        if (movida
            && kv::sql::ejecutar(QStringLiteral("DELETE FROM [MOVIMIENTOS DESCANSOS] WHERE MOV_EMPCVE = ? AND MOV_FINI = ?"),
                                 {qlonglong(empleado), s.fechaOriginal}, donde)
                   < 0)
            return false;
        // The values are bound by position, so each column added to the text needs its value
        // appended at the same point, with the two key values last. MOV_TURNOS joins only when
        // shifts go with the rest days; otherwise an existing row keeps the shift it has.
        QString sets = QStringLiteral("MOV_DIA = ?, MOV_USUARIO = ?, MOV_FECHA = ?");
        QVariantList vals{descTexto(s.mascara), usuario, ahora};
        if (turnoEnDesc) {
            sets += QStringLiteral(", MOV_TURNOS = ?");
            vals << turno;
        }
        sets += QStringLiteral(", MOV_DOCTO = ?");
        vals << descTexto(s.docto) << qlonglong(empleado) << s.fecha;
        const long n = kv::sql::ejecutar(QStringLiteral("UPDATE [MOVIMIENTOS DESCANSOS] SET ") + sets +
                                             QStringLiteral(" WHERE MOV_EMPCVE = ? AND MOV_FINI = ?"),
                                         vals, donde);
        if (n < 0) return false;
        // Zero updated rows means that no week is stored under this date yet. The INSERT must then
        // report exactly one row; any other count is treated as a failure.
        if (n == 0
            && kv::sql::ejecutar(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (MOV_EMPCVE, MOV_FINI, MOV_DIA, MOV_USUARIO, "
                                                "MOV_FECHA, MOV_HORARIOS, MOV_SECUENCIA, MOV_TURNOS, MOV_DOCTO) "
                                                "VALUES (?, ?, ?, ?, ?, '', '', ?, ?)"),
                                 {qlonglong(empleado), s.fecha, descTexto(s.mascara), usuario, ahora,
                                  turnoEnDesc ? turno : QStringLiteral(""), descTexto(s.docto)},
                                 donde)
                   != 1)
            return false;
        // The stored key now matches the shown date, so saving the same list again skips this
        // week, and a later date change is measured from the new key.
        s.fechaOriginal = s.fecha;
        s.cambiada = false;
    }
    return true;
}

bool cDescansosEmpleado::eliminar(long empleado, const QDate& fecha, QString& mascaraEmpleado)
{
    const kv::sql::Donde donde(kDescModulo, QStringLiteral("EliminarDiaDesc"));
    if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [MOVIMIENTOS DESCANSOS] WHERE MOV_EMPCVE = ? AND MOV_FINI = ?"),
                          {qlonglong(empleado), fecha}, donde)
        < 0)
        return false;
    // The order is by MOV_FECHA, the moment of writing, not by the week's date: if an older week
    // was edited last, its mask is the one taken.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT MOV_DIA FROM [MOVIMIENTOS DESCANSOS] WHERE MOV_EMPCVE = ? "
                                                  "ORDER BY MOV_FECHA DESC LIMIT 1"),
                                   {qlonglong(empleado)}, donde);
    if (!rs.ok()) return false;
    // The output mask is set before the final UPDATE, so it already holds the new value if that
    // statement fails. After a failure in the two earlier statements it is untouched.
    mascaraEmpleado = rs.eof() ? QStringLiteral("NNNNNNN") : rs.text(QStringLiteral("MOV_DIA"));
    return kv::sql::ejecutar(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NDIASDESC = ? WHERE NTRAB = ?"),
                             {mascaraEmpleado, qlonglong(empleado)}, donde)
           >= 0;
}

// The letter is upper-cased before it is matched. A movement with another letter stays in the list
// with an empty description, so the sequence check still sees it.
QList<cDescansosEmpleado::Movimiento> cDescansosEmpleado::movimientos(const QString& movtos)
{
    QList<Movimiento> lista;
    for (const kv::personnel::Movimiento& m : kv::personnel::Movtos::leeMovtos(movtos)) {
        Movimiento f;
        f.tipo = m.tipo.toUpper();
        f.fecha = m.fecha;
        switch (f.tipo.unicode()) {
        case 'A': f.descripcion = QStringLiteral("Alta"); break;
        case 'R': f.descripcion = QStringLiteral("Reingreso"); break;
        case 'M': f.descripcion = QStringLiteral("Modificación"); break;
        case 'B': f.descripcion = QStringLiteral("Baja"); break;
        default: break;
        }
        lista << f;
    }
    return lista;
}

// An employee without a row is not an error: the result is true with an empty list.
bool cDescansosEmpleado::leerMovimientos(long empleado, QList<Movimiento>& lista)
{
    lista.clear();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT MOVTOS FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {qlonglong(empleado)},
                                   {kDescModulo, QStringLiteral("FillnGrid2")});
    if (!rs.ok()) return false;
    if (!rs.eof()) lista = movimientos(rs.text(QStringLiteral("MOVTOS")));
    return true;
}

// Passes on only letter and date, in the order received, so the rows must not be re-sorted before
// the call.
QString cDescansosEmpleado::revisaSecuencia(const QList<Movimiento>& lista)
{
    QList<kv::personnel::Movimiento> movs;
    for (const Movimiento& m : lista) movs.append({m.tipo, m.fecha});
    return kv::personnel::Movtos::validaOrden(movs);
}

bool cDescansosEmpleado::leerCredenciales(long empleado, QList<Credencial>& lista)
{
    lista.clear();
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [Auditoria Impresion de Credenciales] WHERE ITRAB = ? "
                                                  "ORDER BY IFECHA DESC"),
                                   {qlonglong(empleado)}, {kDescModulo, QStringLiteral("LlenaGrid3")});
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        Credencial c;
        c.fecha = rs.value(QStringLiteral("IFECHA")).toDateTime();
        // Only the value 1 counts as a reprint; every other value shows as a first print.
        c.motivo = rs.toLong(QStringLiteral("iMotivo")) == 1 ? QStringLiteral("R") : QStringLiteral("P");
        c.numero = long(rs.toLong(QStringLiteral("INCREDENCIAL")));
        c.incremento = rs.toBool(QStringLiteral("iIncremento")) ? QStringLiteral("S") : QStringLiteral("N");
        c.usuario = Usuario().USER_NAME(int(rs.toLong(QStringLiteral("iUsuario"))));
        lista << c;
    }
    return true;
}

// Takes the audit rows from the start of 2000 up to today and turns their codes into texts. A code
// outside 61 to 66 still gives a row, with its type left empty.
bool cDescansosEmpleado::leerBloqueos(long empleado, QList<Bitacora>& lista)
{
    lista.clear();
    cAuditoria aud;
    nRecordset rs = aud.Buscar(empleado, QDate(2000, 1, 1), QDate::currentDate(), 5);
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        Bitacora b;
        b.fecha = rs.value(QStringLiteral("Aud_Fecha")).toDateTime();
        switch (rs.toLong(QStringLiteral("AUD_TIPOMOV"))) {
        case 61: b.tipo = QStringLiteral("Bloqueo-Reloj"); break;
        case 62: b.tipo = QStringLiteral("Nuevo-Periodo"); break;
        case 63: b.tipo = QStringLiteral("Bloqueo-Usuario"); break;
        case 64: b.tipo = QStringLiteral("Desbloqueo-Usuario"); break;
        // This kind also carries an amount, joined to the text: 15.5 shows as "Mod-Retardos:  15.5
        // ".
        case 65:
            b.tipo = QStringLiteral("Mod-Retardos:  ") + QString::number(rs.toDouble(QStringLiteral("Aud_Importe"))) +
                     QLatin1Char(' ');
            break;
        case 66: b.tipo = QStringLiteral("Retardo-reloj"); break;
        default: break;
        }
        b.usuario = Usuario().USER_NAME(int(rs.toLong(QStringLiteral("aud_usuario"))));
        lista << b;
    }
    return true;
}

// The number k picks both the setting, 3 giving CATADIC3, and the CVETIPO of the entries. A failed
// read of the setting looks the same to the caller as a missing one: existe stays false.
cDescansosEmpleado::ListaAdicional cDescansosEmpleado::listaAdicional(int k)
{
    ListaAdicional l;
    const kv::sql::Donde donde(kDescModulo, QStringLiteral("CargaAdicionales"));
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT Valor FROM [Configuracion de Empresa] WHERE ID = ?"),
                                   {QStringLiteral("CATADIC%1").arg(k)}, donde);
    if (!rs.ok() || rs.eof()) return l;
    l.existe = true;
    l.titulo = rs.text(QStringLiteral("Valor")).trimmed();
    // A setting with a blank value exists but has no caption, so its entries are not read.
    if (l.titulo.isEmpty()) return l;
    nRecordset cat = kv::sql::abrir(QStringLiteral("SELECT CVEID, DESCRIPCION FROM [CATALOGO DATOS ADICIONALES] WHERE CVETIPO = ? "
                                                   "ORDER BY CVEID"),
                                    {k}, donde);
    // A failed catalogue read is not reported; the list keeps its caption and has no entries.
    for (; cat.ok() && !cat.eof(); cat.moveNext())
        l.entradas.append({cat.text(QStringLiteral("DESCRIPCION")), long(cat.toLong(QStringLiteral("CVEID")))});
    return l;
}
