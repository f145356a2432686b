/*
 * Carries authorised requests from the kiosk databases into the company database, and exchanges
 * supervisor assignments with a CSV file. cargarPeriodo has to succeed first, because reading
 * filters by its dates or its period number. TraspasaIncidencias then fills solicitudes,
 * AplicarVacaciones or AplicarIncidencias works through the selected entries and records each
 * outcome in aplicada, and a second TraspasaIncidencias call with marcar turns those flags into
 * ESTADO 4. The list is the state that joins the three steps and holds one kind of request at a
 * time. The supervisor exchange does not touch it and connects through KI_CONTROL.
 */
#include "devices/kiosko/SincronizaKiosko.h"
#include "core/Registro.h"

#include "controls/ArchivoPrivado.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheIncidencias.h"
#include "core/tCatConceptos.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "devices/kiosko/AplicaKiosko.h"
#include "engine/DiasConflicto.h"
#include "engine/RutinasAsistenciaMotor.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace kv::kiosko {

namespace {

const QString kSinModulo = QStringLiteral("KIOSKO_SINCRONIZA");

// AP in the format puts hh on a 12-hour clock, so 15:05 is stored as 03:05:00 PM.
QString sinAhora()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss AP"));
}

// Position matters: entry i is alias S(i+1) in the export and field i+1 of a CSV line, so entry 5,
// idSupervisorIncidencias1, is S6. A new order here would no longer agree with the fixed header
// text or with files already exported.
const char* const kSinColumnas[10] = {"idSupervisorVacaciones1", "idSupervisorVacaciones2", "idSupervisorVacaciones3",
                                      "idSupervisorVacaciones4", "idSupervisorVacaciones5", "idSupervisorIncidencias1",
                                      "idSupervisorIncidencias2", "idSupervisorIncidencias3", "idSupervisorIncidencias4",
                                      "idSupervisorIncidencias5"};

} // namespace

// Tries types 1 to 5 and keeps the first with a period number above zero: with types 2 and 4
// active it picks 2. On false, inicio and fin keep their earlier values, so they must not be used.
bool SincronizaKiosko::cargarPeriodo()
{
    tipo = ipno = 0;
    for (int t = 1; t <= 5 && tipo == 0; ++t)
        if (Usuario().NOMINA_IPNO(t) > 0) {
            tipo = t;
            ipno = Usuario().NOMINA_IPNO(t);
        }
    anio = ConfigEmpresa().IGEANO;
    tCatPeriodos p;
    if (tipo == 0 || !p.Buscar(tipo, ipno)) return false;
    inicio = p.IPFECI();
    fin = p.IPFECF();
    return true;
}

void SincronizaKiosko::leerConceptos()
{
    const auto num = [](const char* k) { return RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QString::fromLatin1(k))); };
    retardoJustificado = num("KIOSKOCRJ");
    omisionEntrada = num("ASISCOE");
    faltaSancion = num("KIOSKOCFPS");
    // Emptied before parsing, so a concept removed from the setting does not survive from an
    // earlier read.
    permisos.clear();
    const QString t = RutinasAsistencia::RegisterGet(QStringLiteral("PCGKIOSKO")).trimmed();
    // Each pair takes six characters, three for the concept and three for the permit: 012005034007
    // gives 12 → 5 and 34 → 7. An incomplete tail is ignored, a concept that is zero or not a
    // number is dropped, and a repeated concept keeps its last permit.
    for (int i = 0; i + 6 <= t.size(); i += 6) {
        const long c = t.mid(i, 3).toLong(), p = t.mid(i + 3, 3).toLong();
        if (c > 0) permisos.insert(c, p);
    }
}

QString SincronizaKiosko::sqlFecha(const nConnection& c, const QDate& d) const
{
    return Sql::sqlDateProveedor(d, c.provider());
}

// One loop over the companies serves both reading and marking. When marking, vacaciones must match
// the kind of request already in solicitudes, since it selects the table and the key columns. A
// company that cannot be opened or queried is skipped and the others continue, so the count may
// cover only some of them.
int SincronizaKiosko::TraspasaIncidencias(bool vacaciones, bool marcar)
{
    leerConceptos();
    // Marking works on the list left by the read, so only a read may empty it.
    if (!marcar) solicitudes.clear();
    QList<EmpresaKiosko> empresas;
    if (!empresasKiosko(empresas)) return 0;
    int cuenta = 0;
    tCatConceptos conceptos;
    conceptos.Leer();
    tCacheIncidencias movimientos;
    const auto nombre = [&](long c, const QString& defecto) {
        const QString n = conceptos.ICNOM(int(c)).trimmed();
        return n.isEmpty() ? defecto : n;
    };
    for (const EmpresaKiosko& e : empresas) {
        nConnection c;
        if (!abrirKiosko(c, e)) {
            kv::MsgBox(QStringLiteral("No fue posible establecer la conexión con la Base de Datos de Kiosko '") + e.nombre +
                           QStringLiteral("'. Por favor verifique los datos en el menú ") + kv::menu::ruta::EmpresasKiosko + QStringLiteral("."),
                       kv::vbExclamation);
            continue;
        }
        if (marcar) {
            // Only what this window applied without error is marked applied.
            for (Solicitud& s : solicitudes) {
                // User ids belong to one kiosk database, so only requests that came from this
                // company are looked up in it.
                if (!s.aplicada || s.empresaClave != e.clave) continue;
                // ESTADO = 3 in the condition limits the change to requests still authorised; one
                // whose state changed since the read updates no rows and is not counted. Vacations
                // are identified by user and start date, incidences also by incidence and period.
                const long n = vacaciones
                                   ? kv::sql::ejecutar(c, QStringLiteral("UPDATE TBLSOLICITUDESVACACIONES SET ESTADO = 4 WHERE ESTADO = 3 "
                                                                         "AND IDUSUARIO = ? AND FECHAINICIO = ?"),
                                                       {qlonglong(s.idUsuario), Sql::fechaParam(s.fecha)},
                                                       kv::sql::Donde(kSinModulo, QStringLiteral("TraspasaIncidencias")))
                                   : kv::sql::ejecutar(c, QStringLiteral("UPDATE tblSolicitudesIncidencias SET ESTADO = 4 WHERE ESTADO = 3 "
                                                                         "AND idusuario = ? AND idincidencia = ? AND periodo = ? "
                                                                         "AND Fechainicio = ?"),
                                                       {qlonglong(s.idUsuario), qlonglong(s.idIncidencia), qlonglong(s.periodo),
                                                        Sql::fechaParam(s.fecha)},
                                                       kv::sql::Donde(kSinModulo, QStringLiteral("TraspasaIncidencias")));
                // Dropping the flag keeps a repeated marking from handling the request twice. If
                // no row changed, it stays set and the next marking tries again.
                if (n > 0) {
                    ++cuenta;
                    s.aplicada = false;
                }
            }
            continue;
        }
        nRecordset rs;
        long periodo = 0;
        if (vacaciones) {
            RutinasAsistencia::RegisterPut(QStringLiteral("KIOSKO1FEC"), sinAhora());
            // Only the start date decides. In a period from the 1st to the 15th, five days
            // starting on the 14th are taken whole, while a vacation starting on the 16th is not
            // read.
            rs = kv::sql::abrir(c, QStringLiteral("SELECT VAC.*, US.CLAVE AS NTRAB FROM TBLSOLICITUDESVACACIONES AS VAC INNER JOIN TBLUSUARIO "
                                                  "AS US ON VAC.IDUSUARIO = US.ID WHERE VAC.ESTADO = 3 AND VAC.FECHAINICIO BETWEEN ? AND ? "
                                                  "ORDER BY IDUSUARIO, FECHAINICIO"),
                                {Sql::fechaParam(inicio), Sql::fechaParam(fin)}, kv::sql::Donde(kSinModulo, QStringLiteral("TraspasaIncidencias")));
        } else {
            RutinasAsistencia::RegisterPut(QStringLiteral("KIOSKO2FEC"), sinAhora());
            // Incidences refer to the period by the kiosk's own ID, so the payroll number, type
            // and year are translated in each database. If several rows match, the last one
            // counts; with none, periodo stays 0 and the company is skipped.
            nRecordset p = kv::sql::abrir(c, QStringLiteral("SELECT ID FROM TBLCATALOGOPERIODOS WHERE IPNO = ? AND IPTIPO = ? AND IPYEAR = ?"),
                                          {ipno, tipo, anio}, kv::sql::Donde(kSinModulo, QStringLiteral("TraspasaIncidencias")));
            if (!p.ok()) continue;
            for (; !p.eof(); p.moveNext()) periodo = p.toLong(QStringLiteral("ID"));
            if (periodo == 0) {
                kv::MsgBox(QStringLiteral("No se encontró el período de nómina en la Base de Datos de Kiosko '") + e.nombre +
                               QStringLiteral("'."),
                           kv::vbExclamation);
                continue;
            }
            rs = kv::sql::abrir(c, QStringLiteral("SELECT INC.*, US.CLAVE AS NTRAB, CONC.CLAVE AS CONC FROM tblSolicitudesIncidencias AS INC "
                                                  "INNER JOIN TBLUSUARIO AS US ON INC.IDUSUARIO = US.ID INNER JOIN tblIncidencias AS CONC "
                                                  "ON CONC.ID = INC.IDINCIDENCIA WHERE INC.ESTADO = 3 AND INC.PERIODO = ? ORDER BY IDUSUARIO, FECHAINICIO"),
                                {qlonglong(periodo)}, kv::sql::Donde(kSinModulo, QStringLiteral("TraspasaIncidencias")));
        }
        if (!rs.ok()) continue;
        for (; !rs.eof(); rs.moveNext()) {
            Solicitud s;
            s.empleado = rs.toLong(QStringLiteral("NTRAB"));
            // Only employees of the period's payroll type.
            const QVariant nomi = kv::sql::escalar(QStringLiteral("SELECT NNOMI FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"),
                                                   {qlonglong(s.empleado)}, kv::sql::Donde(kSinModulo, QStringLiteral("TraspasaIncidencias")));
            // The first digit of NNOMI is compared with the payroll type, so 203 belongs to type
            // 2. Employees without a valid value are left out.
            if (!nomi.isValid() || QString::number(nomi.toLongLong()).left(1).toInt() != tipo) continue;
            s.nombre = RutinasAsistencia::EmpleadoNombre(s.empleado);
            s.empresa = e.nombre;
            s.empresaClave = e.clave;
            s.idUsuario = rs.toLong(QStringLiteral("IDUSUARIO"));
            s.fecha = rs.toDate(QStringLiteral("FECHAINICIO"));
            if (vacaciones) {
                s.unidades = rs.toDouble(QStringLiteral("DIASTOTAL"));
                s.texto = QStringLiteral("Vacaciones autorizadas");
            } else {
                s.unidades = rs.toDouble(QStringLiteral("CANTIDAD"));
                s.concepto = rs.toLong(QStringLiteral("CONC"));
                s.idIncidencia = rs.toLong(QStringLiteral("IDINCIDENCIA"));
                s.periodo = periodo;
                // Special concepts are compared only when configured above zero. The guard matters
                // most for omisionEntrada: permisos.value gives 0 for a concept not in the table,
                // which would otherwise equal an unset movement.
                if (retardoJustificado > 0 && s.concepto == retardoJustificado) {
                    s.texto = nombre(s.concepto, QStringLiteral("Retardo justificado"));
                } else if (omisionEntrada > 0 && permisos.value(s.concepto) == omisionEntrada) {
                    s.texto = movimientos.Buscar(int(omisionEntrada)) ? movimientos.Nombre : QStringLiteral("Omisión de entrada");
                } else if (permisos.contains(s.concepto)) {
                    s.texto = nombre(s.concepto, QString::number(s.concepto));
                } else if (faltaSancion > 0 && s.concepto == faltaSancion) {
                    s.texto = nombre(s.concepto, QStringLiteral("Falta por sanción"));
                } else {
                    // No setting covers this concept, so the request is not listed and keeps
                    // ESTADO 3, ready for a later read.
                    continue;
                }
            }
            ++cuenta;
            solicitudes << s;
        }
    }
    return cuenta;
}

// Each request is tried on its own, and a failure leaves aplicada false without stopping the rest.
// Zero days are raised to one before the call.
bool SincronizaKiosko::AplicarVacaciones()
{
    long ultimo = 0;
    for (Solicitud& s : solicitudes) {
        if (!s.seleccionado) continue;
        // The whole span of the request, as the web import does.
        s.aplicada = aplicarVacacion(s.empleado, s.fecha, std::max(1.0, s.unidades), ultimo, kSinModulo);
    }
    return true;
}

// The concept picks the route: lateness, then sanction, then the permit table, so a concept set
// both as sanction and in the table is treated as a sanction. The first concept with no route ends
// the loop with false, but requests applied before it keep aplicada and can still be marked.
bool SincronizaKiosko::AplicarIncidencias()
{
    leerConceptos();
    int aplicadas = 0;
    for (Solicitud& s : solicitudes) {
        if (!s.seleccionado) continue;
        // Units are cut to whole days with a minimum of one: 2.7 gives 2 and 0 gives 1. The end
        // date counts the first day, so 3 days from the 10th end on the 12th.
        const int dias = std::max(1, int(s.unidades));
        const QDate hasta = s.fecha.addDays(dias - 1);
        if (retardoJustificado > 0 && s.concepto == retardoJustificado) {
            s.aplicada = justificarRetardos(s.empleado, s.fecha, dias, kSinModulo);
        } else if (faltaSancion > 0 && s.concepto == faltaSancion) {
            s.aplicada = kv::inTransaction(kv::cnn(), [&] {
                // Removing that day's type 3 row first makes a repeated application replace the
                // sanction instead of adding another. Zero rows deleted is normal; only a negative
                // result is a failure.
                if (kv::sql::ejecutar(QStringLiteral("DELETE FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = ? AND REG_FECHA = ? AND REG_TIPOMOVTO = 3"),
                                      {qlonglong(s.empleado), Sql::fechaParam(s.fecha)},
                                      kv::sql::Donde(kSinModulo, QStringLiteral("AplicarIncidencias"))) < 0)
                    return false;
                if (kv::sql::ejecutar(QStringLiteral("INSERT INTO [REGISTRO PERMISOS] (REG_EMPCVE, REG_FECHA, REG_TIPOMOVTO, REG_Dias) "
                                                     "VALUES (?, ?, 3, ?)"),
                                      {qlonglong(s.empleado), Sql::fechaParam(s.fecha), dias},
                                      kv::sql::Donde(kSinModulo, QStringLiteral("AplicarIncidencias"))) < 0)
                    return false;
                bool borrar = false;
                RutinasAsistencia::ActualizaMovimientosPermisos(s.fecha, s.fecha, 3, QDate(), s.empleado, borrar);
                return true;
            });
            // Runs after the transaction has succeeded, so the check works on the stored sanction.
            if (s.aplicada) DiasConflicto::Doit(s.empleado);
        } else if (permisos.contains(s.concepto)) {
            const long permiso = permisos.value(s.concepto);
            // The last flag marks the entry omission. Its > 0 test is needed because a table pair
            // such as 012000 maps a concept to permit 0, which would match an unset movement.
            s.aplicada = aplicarIncidencia(s.empleado, s.fecha, hasta, dias, int(permiso), 0, 0, 0,
                                           omisionEntrada > 0 && permiso == omisionEntrada, kSinModulo);
        } else {
            kv::MsgBox(QStringLiteral("No se encontró configuración para el concepto ") + s.texto +
                           QStringLiteral(". Revise configuración."),
                       kv::vbExclamation);
            return false;
        }
        if (s.aplicada) ++aplicadas;
    }
    if (aplicadas == 0)
        kv::MsgBox(QStringLiteral("No se aplicó ninguna incidencia. Revise la configuración."), kv::vbExclamation);
    return true;
}

// Fields 1 to 5 of the setting are used and field 0 is ignored. A missing field reads as an empty
// string, so a short or absent setting yields blank values instead of an index error.
EmpresaKiosko SincronizaKiosko::conexionControl()
{
    const QStringList f = RutinasAsistencia::RegisterGet(QStringLiteral("KI_CONTROL")).split(QLatin1Char('|'));
    EmpresaKiosko e;
    e.tipo = f.value(1).trimmed().toUpper();
    e.servidor = f.value(2).trimmed();
    e.nomina = f.value(3).trimmed();
    e.usuario = f.value(4).trimmed();
    e.password = passwordKiosko(f.value(5).trimmed());
    return e;
}

bool SincronizaKiosko::exportaSupervisores(const QString& archivo)
{
    nConnection c;
    if (archivo.isEmpty() || !abrirKiosko(c, conexionControl())) return false;
    QString sql = QStringLiteral("SELECT US.CLAVE");
    for (int i = 0; i < 10; ++i) sql += QStringLiteral(", US%1.CLAVE AS S%1").arg(i + 1);
    sql += QStringLiteral(" FROM TBLUSUARIO AS US");
    // The columns hold kiosk IDs but the file carries CLAVE, hence one self-join per column: i = 0
    // joins US1 on US.idSupervisorVacaciones1 = US1.ID. LEFT keeps users who lack some of the ten.
    for (int i = 0; i < 10; ++i)
        sql += QStringLiteral(" LEFT JOIN TBLUSUARIO AS US%1 ON US.%2 = US%1.ID").arg(i + 1).arg(QString::fromLatin1(kSinColumnas[i]));
    sql += QStringLiteral(" ORDER BY US.CLAVE");
    nRecordset rs = kv::sql::abrir(c, sql, {}, kv::sql::Donde(kSinModulo, QStringLiteral("Exp_FormatoPermisos")));
    if (!rs.ok()) return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile f(archivo);
    if (!kv::abrePrivado(f)) return false;
    QTextStream out(&f);
    out << "\"Empleado\",\"SupervisorVacaciones1\",\"SupervisorVacaciones2\",\"SupervisorVacaciones3\",\"SupervisorVacaciones4\","
           "\"SupervisorVacaciones5\",\"SupervisorIncidencias1\",\"SupervisorIncidencias2\",\"SupervisorIncidencias3\","
           "\"SupervisorIncidencias4\",\"SupervisorIncidencias5\"\r\n";
    for (; !rs.eof(); rs.moveNext()) {
        QStringList l{QString::number(rs.toLong(QStringLiteral("CLAVE")))};
        bool alguno = false;
        for (int i = 0; i < 10; ++i) {
            const QString k = QStringLiteral("S%1").arg(i + 1);
            alguno = alguno || !rs.isNull(k);
            l << (rs.isNull(k) ? QString() : QString::number(rs.toLong(k)));
        }
        // Missing supervisors stay as empty fields to hold the column positions: employee 120 with
        // only a first vacation supervisor 45 gives 120,45,,,,,,,,,
        if (alguno) out << l.join(QLatin1Char(',')) << "\r\n";
    }
    // The stream buffers its text, so it must be flushed before the file is committed.
    out.flush();
    return f.commit();
}

int SincronizaKiosko::importaSupervisores(const QString& archivo)
{
    if (archivo.trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("Debe indicar el el nombre del archivo a exportar."), kv::vbInformation);
        return -1;
    }
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QStringList enc = lineas.value(0).trimmed().split(QLatin1Char(','));
    // The header must have the employee column plus the ten supervisors. This is tested before
    // connecting, so a refused file changes nothing in the kiosk.
    if (enc.size() != 11 || QString(enc.first()).remove(QLatin1Char('"')).trimmed() != QLatin1String("Empleado")) {
        kv::MsgBox(QStringLiteral("El archivo que desea importar no tiene el formato correcto, por favor verifique."), kv::vbExclamation);
        return -1;
    }
    nConnection c;
    if (!abrirKiosko(c, conexionControl())) return -1;
    int cuenta = 0;
    // The clear and the rewrite are one change: a failure leaves the kiosk as it was.
    const bool ok = kv::inTransaction(c, [&] {
        // Every user is cleared, not just those in the file: the file is the complete assignment,
        // and anyone it omits ends with no supervisors.
        QString sql = QStringLiteral("UPDATE TBLUSUARIO SET ");
        for (int i = 0; i < 10; ++i) sql += QString::fromLatin1(kSinColumnas[i]) + (i < 9 ? QStringLiteral(" = NULL, ") : QStringLiteral(" = NULL"));
        if (kv::sql::ejecutar(c, sql, {}, kv::sql::Donde(kSinModulo, QStringLiteral("nButton7_Click"))) < 0) return false;
        for (int n = 1; n < lineas.size(); ++n) {
            const QStringList v = lineas[n].trimmed().split(QLatin1Char(','));
            const long emp = RutinasAsistencia::lVal(v.value(0));
            // Blank lines, such as the one after the final line break, give no positive number and
            // are passed over.
            if (emp <= 0) continue;
            const QVariant id = kv::sql::escalar(c, QStringLiteral("SELECT ID FROM TBLUSUARIO WHERE CLAVE = ?"), {qlonglong(emp)},
                                                 kv::sql::Donde(kSinModulo, QStringLiteral("nButton7_Click")));
            if (!id.isValid() || id.isNull()) {
                kv::MsgBox(QStringLiteral("Empleado: ") + QString::number(emp) + QStringLiteral(" no se encontró."), kv::vbExclamation);
                continue;
            }
            QStringList sets;
            QVariantList params;
            for (int i = 0; i < 10; ++i) {
                const long sup = RutinasAsistencia::lVal(v.value(i + 1));
                if (sup <= 0) continue;
                const QVariant sid = kv::sql::escalar(c, QStringLiteral("SELECT ID FROM TBLUSUARIO WHERE CLAVE = ?"), {qlonglong(sup)},
                                                      kv::sql::Donde(kSinModulo, QStringLiteral("nButton7_Click")));
                // An unknown supervisor is skipped without a message, and its column keeps the
                // NULL from the clearing step.
                if (!sid.isValid() || sid.isNull()) continue;
                sets << QString::fromLatin1(kSinColumnas[i]) + QStringLiteral(" = ?");
                params << sid;
            }
            if (!sets.isEmpty()) {
                // The user's ID goes last because its placeholder, in the WHERE, follows those of
                // the SET list.
                params << id;
                if (kv::sql::ejecutar(c, QStringLiteral("UPDATE TBLUSUARIO SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = ?"),
                                      params, kv::sql::Donde(kSinModulo, QStringLiteral("nButton7_Click"))) < 0)
                    return false;
            }
            // Counts each line whose employee was found, even if it names no supervisor.
            ++cuenta;
        }
        return true;
    });
    if (!ok) return -1;
    kv::MsgBox(QStringLiteral("Importación finalizada,") +
                   (cuenta > 0 ? QStringLiteral(" ") + QString::number(cuenta) + QStringLiteral(" registro(s) importados.") : QString()),
               kv::vbInformation);
    return cuenta;
}

} // namespace kv::kiosko
