/*
 * Keeps the partial absences of an employee and the day mark that goes with them, and lists and
 * prints the pay table by department. Rows are read into Fila objects that carry both the edited
 * values and the values as read; saving and deleting use the latter to find the stored row. Each
 * save or delete changes the absence table first and the day marks second, in one transaction,
 * because releasing a day asks the table whether another absence still covers it. The pay table
 * listing is separate: tabulador builds the sorted lines and Reporte totals them by employee.
 */
#include "attendance/FaltasParciales.h"

#include "attendance/Permisos.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheUsuarios.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "engine/MarcasDia.h"

namespace FaltasParciales {

namespace {

const QString kModuloParciales = QStringLiteral("PRO_CAPPER");

// Ties a query to this module and the given routine name, so that each call below says where it
// was issued.
kv::sql::Donde parcialesDonde(const char* rutina)
{
    return kv::sql::Donde::sinSentencia(kModuloParciales, QString::fromLatin1(rutina));
}

// Marking, releasing and the coverage check all take their last day from here. They have to agree,
// or a release would miss days that a save had marked.
QDate parcialesFin(const QDate& inicio, int dias)
{
    return Permisos::fechaFinal(inicio, dias);
}

// Marks or releases Reg_esPar on ini..fin (a released day keeps it while another absence covers it).
bool parcialesMarcas(long empleado, const QDate& ini, const QDate& fin, bool liberar)
{
    // An empty or inverted range counts as done rather than failed, so it does not roll back the
    // caller's transaction.
    if (!ini.isValid() || fin < ini) return true;
    // The last argument is the state wanted for the mark, hence the negation of liberar.
    return MarcasDia::marcaRango(MarcasDia::Marca::Par, empleado, ini, fin, !liberar);
}

// Whether a partial absence covers the day; they last at most 9 days.
bool parcialesCubre(long empleado, const QDate& fecha, bool& ok)
{
    // The query narrows by start date and the loop then checks the real end. For 20 June it
    // fetches absences starting from 11 to 20 June; one starting on the 15th counts only if its
    // last day is the 20th or later.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT REG_FECHA, REG_Dias FROM [REGISTRO FALTAS PARCIALES] WHERE REG_EMPCVE = ? "
                                                  "AND REG_FECHA >= ? AND REG_FECHA <= ?"),
                                   {qlonglong(empleado), Sql::fechaParam(fecha.addDays(-9)), Sql::fechaParam(fecha)},
                                   parcialesDonde("ActualizaMovimientos"));
    // Lets the caller tell "not covered" from "could not be read", since both return false.
    ok = rs.ok();
    for (; !rs.eof(); rs.moveNext()) {
        const QDate fin = parcialesFin(rs.toDate(QStringLiteral("REG_FECHA")), int(rs.toDouble(QStringLiteral("REG_Dias"))));
        if (fin.isValid() && fin >= fecha) return true;
    }
    return false;
}

} // namespace

void registraCobertura()
{
    // Gives MarcasDia the check it needs to leave the mark on a released day that another partial
    // absence still covers.
    MarcasDia::registraCobertura(MarcasDia::Marca::Par, QStringLiteral("REGISTRO FALTAS PARCIALES"), parcialesCubre);
}

// A row counts as filled in only with a real date; the database's zero date is treated like an
// empty one.
bool Fila::tieneEntrada() const
{
    return fecha.isValid() && !Sql::isZeroDate(fecha);
}

// True when the employee has at least one row in the pay table. A failed query also gives false,
// the same as an employee without rows.
bool EmpleadoDiferido(long empleado)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB FROM [Tabulador por Departamento] WHERE NTRAB = ?"),
                                   {qlonglong(empleado)}, parcialesDonde("EmpleadoDiferido"));
    return rs.ok() && !rs.eof();
}

// When ITPTIP(1) is "S" the type is "J" and fixed; otherwise it starts as "I" and may be changed.
// The pointer may be null if the caller does not need to know.
QString tipoInicial(bool* cambiable)
{
    const bool semanal = ConfigEmpresa().ITPTIP(1) == QLatin1String("S");
    if (cambiable) *cambiable = !semanal;
    return semanal ? QStringLiteral("J") : QStringLiteral("I");
}

// An empty date passes without a query, so clearing the cell shows no message.
bool validarFecha(long empleado, const QDate& fecha)
{
    if (!fecha.isValid() || Sql::isZeroDate(fecha)) return true;
    if (EmpleadoDiferido(empleado)) return true;
    kv::MsgBox(QStringLiteral("Este empleado no aplica para faltas parciales."), kv::vbInformation);
    return false;
}

// Returns the messages to show; an empty list means the department is accepted. An employee may
// have several absences on one date as long as their departments differ, because date and
// department together identify the row.
QStringList validarDepto(const QList<Fila>& filas, int fila, const QDate& fecha, const QString& depto)
{
    QStringList m;
    if (depto.trimmed().isEmpty()) {
        m << QStringLiteral("Debe indicar el departamento al que pertenece la falta parcial.");
        return m;
    }
    // fila counts from 1 and i from 0, so with fila 2 the entry filas[1] is left out and the
    // edited row does not clash with itself.
    for (int i = 0; i < filas.size(); ++i)
        if (i + 1 != fila && filas[i].tieneEntrada() && filas[i].fecha == fecha && filas[i].depto.trimmed() == depto.trimmed())
            m << QStringLiteral("Debe indicar un departamento diferente.");
    return m;
}

QList<Fila> leer(long empleado)
{
    QList<Fila> out;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [REGISTRO FALTAS PARCIALES] WHERE REG_EMPCVE = ? "
                                                  "ORDER BY REG_FECHA ASC, REG_Departamento"),
                                   {qlonglong(empleado)}, parcialesDonde("RefillFaltas"));
    for (; !rs.eof(); rs.moveNext()) {
        Fila f;
        // The second copy remembers the key and length under which the row is stored, and stays
        // put while the user edits the first.
        f.fecha = f.fechaLeida = rs.toDate(QStringLiteral("REG_FECHA"));
        // A fraction of a day is cut off: 2.5 is read as 2.
        f.dias = f.diasLeidos = int(rs.toDouble(QStringLiteral("REG_Dias")));
        f.depto = f.deptoLeido = rs.text(QStringLiteral("REG_Departamento")).trimmed();
        f.tipo = rs.text(QStringLiteral("REG_Tipo")).trimmed();
        out << f;
    }
    return out;
}

// Each row is saved in its own transaction. If one fails, the rows before it stay saved and
// escritas tells how many; their flags are already cleared, so a second call goes on with the
// rest.
bool grabar(long empleado, QList<Fila>& filas, int* escritas)
{
    if (escritas) *escritas = 0;
    for (Fila& f : filas) {
        // Incomplete rows are passed over without an error, so true does not mean that every
        // changed row was written.
        if (!f.cambiada || !f.tieneEntrada() || f.dias < 1 || f.depto.trimmed().isEmpty()) continue;
        // A new department also brings REG_Dias into the UPDATE below.
        if (f.deptoCambiado) f.diasCambiados = true;
        const bool guardada = f.fechaLeida.isValid() && !f.deptoLeido.isEmpty();
        // Tells whether the stored key no longer matches. A row read as 3 May in department 12 and
        // now in 15 has its old row deleted, then the UPDATE finds nothing under the new key and
        // the INSERT creates it.
        const bool mudada = guardada && (f.deptoLeido != f.depto.trimmed() || f.fechaLeida != f.fecha);
        const bool ok = kv::inTransaction(kv::cnn(), [&] {
            // A stored row moved to another department is that row, not a second one.
            if (mudada) {
                if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO FALTAS PARCIALES] WHERE REG_FECHA = ? AND "
                                                     "REG_EMPCVE = ? AND REG_Departamento = ?"),
                                      {Sql::fechaParam(f.fechaLeida), qlonglong(empleado), f.deptoLeido}, parcialesDonde("GrabarParciales"))
                    < 0)
                    return false;
            }
            tSqlMake u;
            u.Inicializa(QStringLiteral("REGISTRO FALTAS PARCIALES"), tSqlMake::Update);
            u.AddKey(QStringLiteral("REG_EMPCVE"), qlonglong(empleado));
            u.AddKey(QStringLiteral("REG_FECHA"), f.fecha, true, tSqlMake::Date);
            u.AddKey(QStringLiteral("REG_Departamento"), f.depto.trimmed());
            u.Add(QStringLiteral("REG_Dias"), f.dias, f.diasCambiados);
            u.Add(QStringLiteral("REG_Tipo"), f.tipo, f.tipoCambiado);
            u.Add(QStringLiteral("REG_Comentario"), QString());
            const long n = u.Execute();
            if (n < 0) return false;
            // No row under this key yet, so it is inserted with all its values, whatever the
            // change flags say. Anything but exactly one inserted row undoes the transaction.
            if (n == 0) {
                tSqlMake i;
                i.Inicializa(QStringLiteral("REGISTRO FALTAS PARCIALES"), tSqlMake::Insert);
                i.Add(QStringLiteral("REG_EMPCVE"), qlonglong(empleado));
                i.Add(QStringLiteral("REG_FECHA"), f.fecha, true, tSqlMake::Date);
                i.Add(QStringLiteral("REG_Departamento"), f.depto.trimmed());
                i.Add(QStringLiteral("REG_Dias"), f.dias);
                i.Add(QStringLiteral("REG_Tipo"), f.tipo);
                i.Add(QStringLiteral("REG_Comentario"), QString());
                if (i.Execute() != 1) return false;
            }
            // The old days are released before the new ones are marked, so a day in both ranges
            // ends up marked: going from 10-12 to 12-14 frees the 10th and 11th and leaves the
            // 12th set. A row never stored has nothing to release.
            if (f.diasCambiados || f.deptoCambiado || f.tipoCambiado || mudada) {
                const QDate fin = parcialesFin(f.fecha, f.dias);
                if (guardada) {
                    const QDate finLeido = parcialesFin(f.fechaLeida, f.diasLeidos);
                    if (finLeido.isValid() && !parcialesMarcas(empleado, f.fechaLeida, finLeido, true)) return false;
                }
                if (!parcialesMarcas(empleado, f.fecha, fin, false)) return false;
            }
            return true;
        });
        if (!ok) return false;
        // Done only after the commit: the values just written become the stored key for the next
        // save or delete. After a failure the old key stays, which still matches the table.
        f.fechaLeida = f.fecha;
        f.diasLeidos = f.dias;
        f.deptoLeido = f.depto.trimmed();
        f.cambiada = f.fechaCambiada = f.diasCambiados = f.deptoCambiado = f.tipoCambiado = false;
        if (escritas) ++*escritas;
    }
    return true;
}

// fila counts from 1; zero, a number past the end or a row without a date returns false and
// touches nothing.
bool borrar(long empleado, const QList<Fila>& filas, int fila)
{
    if (fila < 1 || fila > filas.size()) return false;
    const Fila& f = filas[fila - 1];
    if (!f.tieneEntrada()) return false;
    // A row not saved yet is deleted as it was read.
    const QDate fecha = f.fechaLeida.isValid() ? f.fechaLeida : f.fecha;
    // Unsaved edits are ignored here: a row read with department 12 and changed on screen to 15 is
    // deleted as 12.
    const QString depto = f.deptoLeido.isEmpty() ? f.depto.trimmed() : f.deptoLeido;
    const int dias = f.fechaLeida.isValid() ? f.diasLeidos : f.dias;
    return kv::inTransaction(kv::cnn(), [&] {
        if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO FALTAS PARCIALES] WHERE REG_FECHA = ? AND REG_EMPCVE = ? AND "
                                             "REG_Departamento = ?"),
                              {Sql::fechaParam(fecha), qlonglong(empleado), depto}, parcialesDonde("nGrid4_Delete"))
            < 0)
            return false;
        // Comes after the DELETE, otherwise the absence being removed would still count as
        // covering its own days. A length of 0 is treated as one day.
        return parcialesMarcas(empleado, fecha, parcialesFin(fecha, std::max(dias, 1)), true);
    });
}

QList<Renglon> tabulador(const kv::FiltroEmpleados::Derechos& derechos)
{
    QList<Renglon> out;
    // The pay table shares NTRAB with the employee file: the user's employees are picked apart.
    kv::FiltroEmpleados filtro(QString(), derechos);
    // The condition and the bound values must come from the same filter object, since the values
    // fill the placeholders in its text. An empty condition leaves the list unrestricted.
    const QString cond = filtro.condicion();
    // The left join keeps pay rows whose employee is not in the catalogue; their name comes out
    // empty. The order by NTRAB is what the totals in Reporte rely on.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT TD.*, CE.NNOM AS NOMBRE_EMPLEADO FROM [Tabulador por Departamento] AS TD "
                                                  "LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = TD.NTRAB")
                                       + (cond.isEmpty() ? QString()
                                                         : QStringLiteral(" WHERE TD.NTRAB IN (SELECT NTRAB FROM [CATALOGO EMPLEADOS] WHERE ")
                                                               + cond + QLatin1Char(')'))
                                       + QStringLiteral(" ORDER BY TD.NTRAB, TD.DEPARTAMENTO"),
                                   filtro.valores(), parcialesDonde("Refill"));
    // Both caches are loaded once before the loop, so that names are looked up in them instead of
    // with a query per line.
    tCacheCCostos cc;
    cc.Leer();
    tCacheUsuarios usuarios;
    usuarios.Leer();
    for (; !rs.eof(); rs.moveNext()) {
        Renglon r;
        r.ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
        r.nombre = rs.text(QStringLiteral("NOMBRE_EMPLEADO")).replace(QLatin1Char('/'), QLatin1Char(' ')).trimmed();
        r.depto = int(rs.toLong(QStringLiteral("DEPARTAMENTO")));
        r.descripcion = cc.Buscar(1, r.depto) ? cc.m_ICDNOM.trimmed() : QStringLiteral("No encontrado");
        r.sueldo = rs.toDouble(QStringLiteral("SUELDO"));
        r.dias = rs.toDouble(QStringLiteral("DIASLABORABLES"));
        r.musuario = long(rs.toLong(QStringLiteral("MUSUARIO")));
        // The date of the change is read only when a user is recorded; a user missing from the
        // cache leaves the name empty.
        if (r.musuario > 0) {
            r.usuario = usuarios.Buscar(r.musuario) ? usuarios.Nombre : QString();
            r.fecha = rs.toDate(QStringLiteral("MFECHA"));
        }
        out << r;
    }
    if (out.size() > 1)
        for (Renglon& r : out)
            if (r.musuario > 0) r.modificado = QStringLiteral("M");
    return out;
}

// Expects the lines of one employee to be together, as tabulador returns them. An empty list
// returns false before the printer is touched. A cancelled report is still closed and returns
// true, with lineas holding the lines printed so far.
bool Reporte(sPrinter& p, const QList<Renglon>& renglones, const QString& titulo, int* lineas)
{
    if (lineas) *lineas = 0;
    if (renglones.isEmpty()) return false;
    p.Empresa(Insta::CIANOM);
    p.IniciaReporte();
    p.Titulo(titulo);
    p.FechaEncabezado(RutinasAsistencia::Date2Str(QDate::currentDate(), 11));
    // "Suma" ends at column 113, where the employee's right-aligned sum ends.
    p.AgregaEncabezado(QStringLiteral(" Empleado Nombre                                Depto Descripción                         Días     "
                                      "Sueldo     Suma"));
    p.AgregaEncabezado(QString());
    int n = 0;
    double suma = 0;
    for (int i = 0; i < renglones.size() && !p.Cancelado(); ++i) {
        const Renglon& r = renglones[i];
        // Lines without an employee number are neither printed, added nor counted.
        if (r.ntrab <= 0) continue;
        p.ImprimeNumero(double(r.ntrab), 9, 0, false, false);
        p.Imprime(QLatin1Char(' ') + r.nombre, 40);
        p.ImprimeNumero(double(r.depto), 3, 0, false, false);
        p.Imprime(QLatin1Char(' ') + r.descripcion, 32);
        p.ImprimeNumero(r.dias, 8, 0, true, true);
        p.ImprimeNumero(r.sueldo, 10, 2, true, true);
        suma += r.sueldo;
        ++n;
        // The last line of an employee carries the sum. Two lines of employee 7 with 100 and 250,
        // followed by employee 9, print 350.00 beside the second; the end of the list closes the
        // last group in the same way.
        const bool ultimo = i + 1 >= renglones.size() || renglones[i + 1].ntrab != r.ntrab;
        if (ultimo) {
            // The fields before this one take 9 + 40 + 3 + 32 + 8 + 10 = 102 columns, and these 11
            // reach 113. Changing a width means moving the heading too.
            p.ImprimeNumero(suma, 11, 2, true, true);
            suma = 0;
        }
        p.SaltoLinea();
        if (ultimo) p.SaltoLinea();
    }
    if (n > 0) {
        p.SaltoLinea();
        p.ImprimeRenglon(QStringLiteral("Total registros: ") + QString::number(n));
    }
    p.TerminaReporte();
    if (lineas) *lineas = n;
    return true;
}

} // namespace FaltasParciales
