#include "app/Demo.h"

#include "app/Empresas.h"
#include "attendance/CapturaVacaciones.h"
#include "attendance/DescansosLaborados.h"
#include "attendance/HorasExtrasFecha.h"
#include "attendance/Incapacidades.h"
#include "attendance/Permisos.h"
#include "controls/ArchivoPrivado.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/Gzip.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/clsIni.h"
#include "core/tConfigEmpresa.h"
#include "core/tSqlMake.h"
#include "core/ui/TamanoFijo.h"
#include "devices/Relojes.h"
#include "devices/SimClock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSet>
#include <memory>
#include <random>

namespace Demo {
namespace {
const QString kNombre = QStringLiteral("Demostración");
const QString kTituloDemo = QStringLiteral("Kronvale");
const QString kDireccionReloj = QStringLiteral("192.168.1.201");
const QString kDireccionComedor = QStringLiteral("192.168.1.202");

QString dma(const QDate& d)
{
    return d.isValid() && !Sql::isZeroDate(d) ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("30/12/1899");
}

// The working days from the clock's first day up to the day before the last one.
QList<QDate> diasAltas(const kvbench::Empresa& e)
{
    QList<QDate> dias;
    const QDate ultimo = e.inicio.addDays(e.dias - 1);
    for (QDate d = kvbench::primerDiaReloj(e); d.isValid() && d < ultimo; d = d.addDays(1))
        if (d.dayOfWeek() <= 5) dias << d;
    return dias;
}

// The canteen's concessionaire, the administrator at its desk, and its dishes.
bool escribeComedor()
{
    nConnection& c = kv::cnn();
    if (c.execute(QStringLiteral("INSERT INTO [Comedor Concesionarios] (CON_Clave, CON_Nombre, CON_Usuario, CON_Activo) "
                                 "VALUES (1, 'Comedor industrial del Bajío', '1', 1)"))
        < 0)
        return false;
    const struct {
        const char* nombre;
        double precio;
    } platillos[] = {{"Desayuno", 35}, {"Comida corrida", 55}, {"Cena", 45}, {"Agua fresca", 12}};
    int codigo = 0;
    for (const auto& p : platillos) {
        tSqlMake m;
        m.Inicializa(QStringLiteral("Comedor Platillos"), tSqlMake::Insert);
        m.AddKey(QStringLiteral("PLA_Concesionario"), 1);
        m.AddKey(QStringLiteral("PLA_Codigo"), ++codigo);
        m.Add(QStringLiteral("PLA_Descripcion"), QString::fromUtf8(p.nombre), true, tSqlMake::String);
        m.Add(QStringLiteral("PLA_Precio"), p.precio);
        m.Add(QStringLiteral("PLA_PrecioNeto"), p.precio);
        if (m.Execute() < 0) return false;
    }
    return true;
}

// The last day the history may touch: a week before the clock's first day, and before the
// current payroll week (the clerk's week starts clean).
QDate limiteHistoria(const kvbench::Empresa& e)
{
    const QDate ultimo = e.inicio.addDays(e.dias - 1);
    const QDate semana = QDate(ultimo.year(), 1, 1).addDays(7 * (kvbench::semanaDe(ultimo) - 1));
    const QDate reloj = kvbench::primerDiaReloj(e).isValid() ? kvbench::primerDiaReloj(e) : ultimo;
    return std::min(reloj.addDays(-7), semana.addDays(-1));
}

// The administrator the company is made with, who authorises the history's overtime and worked
// rest days.
constexpr int kAdministrador = 1;

// An authorisation of the history stands for its own day: given by the administrator that
// evening, not by nobody on the day the demo was made.
bool autorizacionDelDia(int empleado, const QDate& dia)
{
    tSqlMake m;
    m.Inicializa(QStringLiteral("REGISTRO MOVIMIENTOS"), tSqlMake::Update);
    m.AddKey(QStringLiteral("REG_FCH"), dia, true, tSqlMake::Date);
    m.AddKey(QStringLiteral("REG_EMPCVE"), empleado);
    m.Add(QStringLiteral("REG_HESUPCVE"), kAdministrador);
    m.Add(QStringLiteral("REG_MODIFICADO"), QDateTime(dia, QTime(18, 0)), true, tSqlMake::DateTime);
    return m.Execute() >= 0;
}

// Through the capture windows' own saves, so that the day rows carry their marks.
bool escribeHistoria(const kvbench::Empresa& e)
{
    const QList<Incidencia> historia = Historia(e);
    const QDateTime ahora = QDateTime::currentDateTime();
    for (const Incidencia& h : historia) {
        switch (h.clase) {
        case Incidencia::PermisoConGoce:
        case Incidencia::PermisoSinGoce:
        case Incidencia::Sancion: {
            const int tipo = h.clase == Incidencia::PermisoConGoce   ? Permisos::ConGoce
                             : h.clase == Incidencia::PermisoSinGoce ? Permisos::SinGoce
                                                                     : Permisos::Sancion;
            QList<Permisos::Fila> filas = Permisos::leer(h.empleado, tipo);
            Permisos::Fila f;
            f.fecha = h.inicio;
            f.dias = h.dias;
            f.cambiada = f.fechaCambiada = f.diasCambiados = true;
            filas << f;
            if (!Permisos::grabarFilas(h.empleado, tipo, filas)) return false;
            break;
        }
        case Incidencia::Incapacidad: {
            Incapacidades::Fila f;
            f.captura = f.inicio = h.inicio;
            f.dias = h.dias;
            f.tipo = 3; // general illness
            f.textoTipo = Incapacidades::BuscarTipoInc(f.tipo);
            f.control = 1;
            f.serie = QStringLiteral("DM%1").arg(100000 + h.empleado * 37 + h.inicio.dayOfYear());
            f.cTipo = f.cControl = f.cInicio = f.cDias = f.cSerie = true;
            if (!Incapacidades::grabar(h.empleado, f, ahora, true, {})) return false;
            break;
        }
        case Incidencia::Vacacion: {
            CapturaVacaciones::Vacacion v;
            v.fecha = v.fpag = h.inicio;
            v.ffin = h.inicio.addDays(h.dias - 1);
            v.dias = h.dias;
            v.comentario = QStringLiteral("Vacaciones del periodo");
            QString error;
            if (!CapturaVacaciones::grabar(h.empleado, nullptr, v, error)) {
                Globales::raiseErr(Globales::ErrClass::Other, 5, error);
                ManejaError(QStringLiteral("Demo"), QStringLiteral("escribeHistoria"), QString(), false);
                return false;
            }
            break;
        }
        case Incidencia::TiempoExtra: {
            HorasExtrasFecha::Guardas g;
            g.periodoIni = e.inicio;
            g.periodoFin = e.inicio.addDays(e.dias - 1);
            if (!HorasExtrasFecha::grabar(h.inicio, {HorasExtrasFecha::Cambio{h.empleado, 2, 0}}, g)) return false;
            if (!autorizacionDelDia(h.empleado, h.inicio)) return false;
            break;
        }
        case Incidencia::DescansoLaborado:
            if (!DescansosLaborados::grabar(1, h.inicio, {{long(h.empleado), true}})) return false;
            if (!autorizacionDelDia(h.empleado, h.inicio)) return false;
            break;
        }
    }
    return true;
}

// The concepts that pay the demo's incidences, named in the pre-payroll's settings, and the
// movement kinds of every concept. Worked rest days are paid only once authorised.
bool escribeConceptos()
{
    const struct {
        int clave;
        const char* nombre;
        const char* ajuste;
    } conceptos[] = {{kPermisoConGoce, "Permiso con goce", "CPER_CGOSE"},
                     {kPermisoSinGoce, "Permiso sin goce", "CPER_SGOSE"},
                     {kSancion, "Sanción", "CSANCION"},
                     {kIncapacidad, "Incapacidad por enfermedad general", "ICENFER3"},
                     {kDescansoLaborado, "Descanso laborado", "ICDESLAB"}};
    for (const auto& c : conceptos) {
        if (kv::cnn().execute(QStringLiteral("INSERT INTO [CATALOGO CONCEPTOS] (IDCONC, ICNOM) VALUES (?, ?)"),
                              {c.clave, QString::fromUtf8(c.nombre)})
            < 0)
            return false;
        if (!ConfigEmpresa().Grabar(QString::fromLatin1(c.ajuste), QString::number(c.clave))) return false;
    }
    // The pre-payroll capture names its rows and looks its concepts up among the movement kinds:
    // each concept is also a kind of units of its own key that pays it.
    if (kv::cnn().execute(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, NOMINA, TIPOMOV) "
                                         "SELECT IDCONC, ICNOM, IDCONC, 6 FROM [CATALOGO CONCEPTOS]"))
        < 0)
        return false;
    if (!ConfigEmpresa().Grabar(QStringLiteral("DES_AUTORIZA"), QStringLiteral("1"))) return false;
    ConfigEmpresa().Leer(true);
    return true;
}
} // namespace

kvbench::Empresa Datos(int empleados, int meses)
{
    kvbench::Empresa e = kvbench::empresaDemo(empleados, meses);
    auto dias = std::make_shared<QHash<QPair<int, QDate>, kvbench::DiaGenerado>>();
    for (const Incidencia& h : Historia(e))
        for (int d = 0; d < h.dias; ++d)
            dias->insert({h.empleado, h.inicio.addDays(d)}, h.clase == Incidencia::TiempoExtra        ? kvbench::DiaGenerado::TiempoExtra
                                                           : h.clase == Incidencia::DescansoLaborado ? kvbench::DiaGenerado::DescansoLaborado
                                                                                                      : kvbench::DiaGenerado::SinChecadas);
    e.dia = [dias](int emp, const QDate& d) { return dias->value({emp, d}, kvbench::DiaGenerado::Normal); };
    return e;
}

QList<Incidencia> Historia(const kvbench::Empresa& e)
{
    QList<Incidencia> out;
    const QDate limite = limiteHistoria(e);
    std::mt19937 rnd(e.semilla + 17);
    QSet<QPair<int, QDate>> ocupados;
    int siguiente = 0;
    // The scenes' employees keep their days: the terminated one and the one whose vacation the
    // clerk captures.
    const auto reservado = [](int emp) { return emp == kEmpleadoBaja || emp == kvbench::kEmpleadoTresAnios; };
    // A day the employee works: not his rest day nor a holiday.
    const auto trabaja = [&](int emp, const QDate& d) { return !kvbench::descansa(e, emp, d) && !kvbench::esFestivo(d); };
    // The next employee (in turn, of those `acepta` takes) with `dias` free days from a day of
    // the month on that all pass `sirve`; false when none is found.
    const auto elige = [&](Incidencia::Clase clase, const QDate& mes, int dias, const std::function<bool(int)>& acepta,
                           const std::function<bool(int, const QDate&)>& sirve) {
        const QDate desde = mes.addDays(int(rnd() % 28));
        for (int intento = 0; intento < e.empleados; ++intento) {
            const int emp = siguiente++ % e.empleados + 1;
            if (reservado(emp) || !acepta(emp)) continue;
            for (QDate d = desde; d < desde.addDays(21); d = d.addDays(1)) {
                bool libre = d >= e.inicio && d.addDays(dias - 1) <= limite;
                for (int k = 0; k < dias && libre; ++k)
                    libre = sirve(emp, d.addDays(k)) && !ocupados.contains({emp, d.addDays(k)});
                if (!libre) continue;
                for (int k = -1; k <= dias; ++k) ocupados.insert({emp, d.addDays(k)}); // a day apart from any other
                out << Incidencia{clase, emp, d, dias};
                return true;
            }
        }
        return false;
    };
    const auto todos = [](int) { return true; };
    const auto turnoFijo = [](int emp) { return kvbench::turnoDeEmpleado(emp) == 1; };
    // The shifts that work on Saturday, outside the rotation and the programmed rest weeks.
    const auto sabatino = [](int emp) { return kvbench::turnoDeEmpleado(emp) > 1 && emp % 10 < 8; };
    const auto descanso = [&](int emp, const QDate& d) { return !trabaja(emp, d) && !kvbench::esFestivo(d); };
    for (QDate mes(e.inicio.year(), e.inicio.month(), 1); mes <= limite; mes = mes.addMonths(1)) {
        elige(Incidencia::PermisoConGoce, mes, 1, todos, trabaja);
        elige(Incidencia::PermisoConGoce, mes, 1, todos, trabaja);
        elige(Incidencia::PermisoSinGoce, mes, 2, todos, trabaja);
        elige(Incidencia::Incapacidad, mes, 3, todos, trabaja);
        // A week of vacation of the day shift, Monday to Friday.
        elige(Incidencia::Vacacion, mes, 5, turnoFijo, [&](int emp, const QDate& d) {
            return trabaja(emp, d) && d.dayOfWeek() <= 5;
        });
        elige(Incidencia::DescansoLaborado, mes, 1, sabatino, descanso);
        for (int k = 0; k < 4; ++k) elige(Incidencia::TiempoExtra, mes, 1, todos, trabaja);
        if (mes.addMonths(2) > limite && mes.addMonths(1) <= limite) elige(Incidencia::Sancion, mes, 1, todos, trabaja);
    }
    return out;
}

QList<Alta> Altas(const kvbench::Empresa& e)
{
    return {{e.empleados + 1, QStringLiteral("VILLASEÑOR/ARRIAGA/LUCÍA")}, {e.empleados + 2, QStringLiteral("QUINTERO/BECERRA/EMILIANO")}};
}

QDate FechaBaja(const kvbench::Empresa& e)
{
    return kvbench::primerDiaReloj(e).addDays(-1);
}

QList<QPair<int, QDateTime>> ChecadasAltas(const kvbench::Empresa& e)
{
    // The first new hire: on time the first day, 25 minutes late the second, an hour and a half
    // after the shift's end the third. The second new hire: on time every day.
    const struct {
        int entrada, salidaComida, regresoComida, salida;
    } dia[2][3] = {{{755, 1401, 1458, 1703}, {825, 1400, 1500, 1702}, {750, 1400, 1500, 1830}},
                   {{758, 1400, 1500, 1702}, {757, 1402, 1459, 1705}, {759, 1400, 1500, 1704}}};
    QList<QPair<int, QDateTime>> out;
    const QList<Alta> altas = Altas(e);
    const QList<QDate> dias = diasAltas(e);
    for (int a = 0; a < 2; ++a)
        for (int d = 0; d < dias.size() && d < 3; ++d)
            for (int hhmm : {dia[a][d].entrada, dia[a][d].salidaComida, dia[a][d].regresoComida, dia[a][d].salida})
                out.append({altas[a].empleado, QDateTime(dias[d], QTime(hhmm / 100, hhmm % 100))});
    return out;
}

void ConectarReloj(const kvbench::Empresa& e)
{
    auto reloj = kv::devices::SimClockNet::find(kDireccionReloj);
    if (!reloj) reloj = kv::devices::SimClockNet::add(kDireccionReloj);
    for (int emp = 1; emp <= e.empleados + 2; ++emp) {
        reloj->users[emp].id = emp;
        reloj->users[emp].card = emp;
    }
    reloj->log.clear();
    // The canteen's clock knows the same people; what it read is placed already.
    auto comedor = kv::devices::SimClockNet::find(kDireccionComedor);
    if (!comedor) comedor = kv::devices::SimClockNet::add(kDireccionComedor);
    comedor->users = reloj->users;
    comedor->log.clear();
    const QDate primero = kvbench::primerDiaReloj(e);
    if (!primero.isValid()) return;
    const int desde = int(e.inicio.daysTo(primero));
    const QStringList buffers = kvbench::checadas(e, desde);
    for (int d = desde; d < buffers.size(); ++d) {
        const QString& b = buffers[d];
        for (int i = 0; i + 23 <= b.size(); i += 23) {
            const int emp = b.mid(i, 8).toInt();
            if (emp == kEmpleadoBaja || b[i + 21] == QLatin1Char('1')) continue; // the canteen's punches are not the entrance's
            const QDateTime t = QDateTime::fromString(b.mid(i + 8, 12), QStringLiteral("ddMMyyHHmmss")).addYears(100);
            reloj->addPunch(emp, t);
        }
    }
    for (const auto& [emp, t] : ChecadasAltas(e))
        if (t <= QDateTime::currentDateTime()) reloj->addPunch(emp, t);
    // A clock-reading station started on the demo company reaches them through the data folder.
    kv::devices::SimClockNet::keep();
}

bool EscribirReloj()
{
    Relojes::ConfigReloj c;
    c.tipo = 5;
    c.clave = 1;
    c.descripcion = QStringLiteral("Reloj de la entrada principal");
    c.serie = QStringLiteral("SIM-0001");
    c.password = QStringLiteral("0");
    c.puerto = 1; // the serial port, COM 1: the clock is reached over the network
    c.velocidad = 115200;
    c.ip = kDireccionReloj;
    // Within what the clock window takes (1 to 15,000, four digits typed): the demo's clocks are
    // opened and saved as they stand, nothing in them changed.
    c.limite = 9000;
    if (!Relojes::GuardarConfigReloj(c, true)) return false;
    // The canteen's clock: its punches count meals (the canteen report), not working time.
    c.clave = 2;
    c.descripcion = QStringLiteral("Reloj del comedor");
    c.serie = QStringLiteral("SIM-0002");
    c.ip = kDireccionComedor;
    c.comedor = true;
    return Relojes::GuardarConfigReloj(c, true);
}

QString ArchivoNomina()
{
    return kv::dataFile(QStringLiteral("Nómina Demostración.ASA"));
}

bool EscribirArchivoNomina(const kvbench::Empresa& e, const QString& archivo)
{
    // One row of the employee section, fields in the payroll product's order.
    const auto fila = [](QStringList campos) { return campos.join(QLatin1Char('|')); };
    QStringList filas;
    nRecordset rs = kv::cnn().open(QStringLiteral("SELECT * FROM [CATALOGO EMPLEADOS] ORDER BY NTRAB"));
    const QDate baja = FechaBaja(e);
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const auto t = [&](const char* c) { return rs.text(QString::fromLatin1(c)).trimmed(); };
        const auto n = [&](const char* c) { return QString::number(rs.toDouble(QString::fromLatin1(c)), 'g', 15); };
        const auto f = [&](const char* c) { return dma(rs.toDate(QString::fromLatin1(c))); };
        const int emp = int(rs.toLong(QStringLiteral("NTRAB")));
        const bool esBaja = emp == kEmpleadoBaja;
        const QString movtos = esBaja ? QStringLiteral("B") + baja.toString(QStringLiteral("ddMMyy")) + t("MOVTOS") : t("MOVTOS");
        QStringList c(41);
        c[0] = QString::number(emp);
        c[1] = t("NNOM");
        c[2] = n("NCCTO");
        c[3] = n("NTURNONOMI");
        c[4] = t("NPUESTO_DESC");
        c[5] = t("NAFIL");
        c[6] = n("NDEP");
        c[7] = esBaja ? QStringLiteral("0") : QStringLiteral("1");
        c[8] = t("NRFC");
        c[9] = f("NFECA");
        c[10] = n("NCL");
        c[11] = n("NNOMI");
        c[12] = n("NPUESTO_NO");
        c[13] = f("NFNACIMIENTO");
        c[14] = n("NSDO");
        // The social-security history as stored (its blanks included), the newest movement first.
        const QString imss = rs.text(QStringLiteral("NIMSS_MOVTOS"));
        c[15] = esBaja ? QStringLiteral("B") + baja.toString(QStringLiteral("ddMMyy")) + imss.trimmed() : imss;
        c[16] = QStringLiteral("0");
        c[17] = QStringLiteral("0");
        c[18] = t("NCURP");
        c[19] = n("NSM");
        c[20] = QStringLiteral("0");
        c[21] = f("NEMPFECA");
        c[22] = dma(esBaja ? baja : QDate());
        c[28] = f("NFECANT");
        c[29] = dma({});
        c[30] = QStringLiteral("0");
        c[32] = t("NSEXO");
        c[33] = n("NENTNAC");
        c[34] = movtos;
        filas << fila(c);
    }
    const QDate alta = kvbench::primerDiaReloj(e);
    for (const Alta& a : Altas(e)) {
        const kvbench::Persona p = kvbench::persona(e, a.empleado, a.nnom);
        const QString movtos = QStringLiteral("A") + alta.toString(QStringLiteral("ddMMyy"));
        QStringList c(41);
        c[0] = QString::number(a.empleado);
        c[1] = a.nnom;
        c[2] = QStringLiteral("1");
        c[3] = QStringLiteral("1");
        c[4] = QStringLiteral("Operador de producción");
        c[5] = p.imss;
        c[6] = QStringLiteral("1");
        c[7] = QStringLiteral("1");
        c[8] = p.rfc;
        c[9] = dma(alta);
        c[10] = QStringLiteral("1");
        c[11] = QStringLiteral("1001");
        c[12] = QStringLiteral("1");
        c[13] = dma(p.nacimiento);
        c[14] = QStringLiteral("315");
        c[15] = movtos;
        c[16] = c[17] = c[19] = c[20] = c[30] = QStringLiteral("0");
        c[18] = p.curp;
        c[21] = dma(alta);
        c[28] = dma(alta);
        c[22] = c[29] = dma({});
        c[32] = kvbench::nsexo(p);
        c[33] = QStringLiteral("14");
        c[34] = movtos;
        filas << fila(c);
    }
    const QStringList lineas = QStringList{QStringLiteral("Paylorn exportación de asistencia"),
                                           QStringLiteral("[CATALOGO EMPLEADOS]%1").arg(filas.size())}
                               + filas;
    QSaveFile out(archivo);
    return kv::abrePrivado(out) && out.write(kv::gzip::compress(lineas.join(QStringLiteral("\r\n")).toUtf8())) >= 0
           && out.commit();
}

bool Cargar(const kvbench::Empresa& e, const kvbench::Avance& avance)
{
    // The collection keeps a copy of every punch it reads in this file.
    RutinasAsistencia::RegisterPut(QStringLiteral("FILE_OUT"), kv::dataFile(QStringLiteral("Checadas Demostración.txt")));
    // The payroll synchronisation remembers the export file of its last run: the window opens on
    // the demo's, which lies in the data folder, out of sight of a file dialog.
    RutinasAsistencia::RegisterPut(QStringLiteral("IMP_NOMI"), ArchivoNomina());
    // The task administrator's folder, with its (empty) tasks file.
    const QString tareas = kv::dataFile(QStringLiteral("tareas"));
    kv::creaCarpetaPrivada(tareas);
    if (const QString archivo = tareas + QStringLiteral("/Tareas.tsk"); !QFileInfo::exists(archivo)) kv::preparaPrivado(archivo);
    RutinasAsistencia::RegisterPut(QStringLiteral("TAREAS_DIR"), tareas);
    return EscribirReloj() && kvbench::cargaDemo(e, avance) && escribeComedor() && escribeConceptos() && escribeHistoria(e)
           && EscribirArchivoNomina(e);
}

bool Preparar()
{
    const kvbench::Empresa datos = Datos();
    ConectarReloj(datos);
    clsIni menu;
    menu.ReadFile();
    if (menu.Find(kNombre)) return true;
    QInputDialog pide;
    pide.setWindowTitle(kTituloDemo);
    pide.setLabelText(QStringLiteral("Contraseña para el usuario ADMINISTRADOR de la empresa de demostración:"));
    pide.setTextEchoMode(QLineEdit::Password);
    ui::tamanoFijo(&pide);
    const bool ok = pide.exec() == QDialog::Accepted;
    const QString pw = pide.textValue();
    if (!ok || pw.isEmpty()) return false;
    Empresas::Datos d;
    d.nombre = kNombre;
    d.servidor = 1;
    QString error;
    bool existente = false;
    if (!Empresas::AgregarEmpresa(menu, d, QStringLiteral("ADMINISTRADOR"), pw, error, &existente)) {
        kv::MsgBox(error, kv::vbCritical, kTituloDemo);
        return false;
    }
    if (existente) return true; // its file was in the data folder, filled already
    nConnection c;
    if (!c.openSqlite(d.baseDatos, false, true)) {
        kv::MsgBox(QStringLiteral("No se pudo abrir la empresa de demostración: ") + c.lastError().description, kv::vbCritical, kTituloDemo);
        return false;
    }
    kv::setCompanyConnection(&c);
    QProgressDialog avance(QStringLiteral("Creando la empresa de demostración…"), QString(), 0, 0);
    avance.setWindowTitle(kTituloDemo);
    avance.setWindowModality(Qt::ApplicationModal);
    avance.setMinimumDuration(0);
    // The box is sized for its first text; make room for the longest one it will show.
    const QString colocando = QStringLiteral("Colocando las checadas del día %1 de %2…");
    avance.setMinimumWidth(avance.fontMetrics().horizontalAdvance(colocando.arg(88888).arg(88888)) + avance.fontMetrics().height() * 4);
    // its content does not follow a larger box: no resize handle cut under it by the window manager
    ui::tamanoFijo(&avance);
    avance.setValue(0);
    QCoreApplication::processEvents();
    const bool cargado = Cargar(datos, [&avance, &colocando](int hecho, int total) {
        avance.setLabelText(colocando.arg(hecho).arg(total));
        avance.setMaximum(total);
        avance.setValue(hecho);
        QCoreApplication::processEvents();
    });
    avance.close();
    kv::setCompanyConnection(nullptr);
    c.close();
    if (!cargado) kv::MsgBox(QStringLiteral("La empresa de demostración quedó sin datos completos."), kv::vbExclamation, kTituloDemo);
    return true;
}

} // namespace Demo
