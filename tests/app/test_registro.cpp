// The areas' registration entries: one owner per table, no column declared two ways, and the
// program ids, menus, captions and look-ups the program had before they moved into the areas.
#include "app/Arranque.h"
#include "app/Programas.h"
#include "attendance/RegistroAttendance.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "core/Insta.h"
#include "core/Registro.h"
#include "core/RegistroCore.h"
#include "core/Schema.h"
#include "core/tUsuarios.h"
#include "devices/RegistroDevices.h"
#include "engine/RegistroEngine.h"
#include "maintenance/RegistroMaintenance.h"
#include "payroll/RegistroPayroll.h"
#include "personnel/RegistroPersonnel.h"
#include "production/RegistroProduction.h"
#include "reports/RegistroReports.h"

#include <QHash>
#include <QSet>

namespace {
using kv::schema::Catalogue;
using kv::schema::ColType;
using kv::schema::Table;

// Conflicts are gathered in a catalogue while tables are added, not thrown, so both checks read
// the list afterwards. The areas are first tried on a catalogue of the test's own, then through
// the start-up path that fills the program-wide one.
TEST(Registro, EveryAreaTogetherDeclaresNoColumnTwoWays)
{
    Catalogue cat;
    kv::Registro r(cat);
    Arranque::RegistrarAreas(r);
    // The conflict texts are joined one per line into the failure message, so a failing run names
    // the tables and columns to look at without a debugger.
    EXPECT_TRUE(cat.conflicts().isEmpty()) << cat.conflicts().join(QLatin1Char('\n')).toStdString();
    // The program's own catalogue as well (the start-up refuses to go on otherwise).
    ASSERT_TRUE(Arranque::Registrar());
    EXPECT_TRUE(kv::schema::catalogue().conflicts().isEmpty());
    // A floor, not an exact count: a catalogue that received no tables would have no conflicts
    // either, and the checks above would pass without having compared anything.
    EXPECT_GT(cat.tables().size(), 30);
}

// Runs each area's registrar alone and remembers, per table name, which area declared it. This
// catches what conflicts() lets through: two areas declaring the same table in the same words do
// not conflict, yet the table would have two owners.
TEST(Registro, EachTableIsDeclaredByOneAreaOnly)
{
    using Entrada = void (*)(kv::Registro&);
    // The registrars are called one at a time because RegistrarAreas fills a single catalogue,
    // where it can no longer be told which area a table came from. An area missing from this list
    // is not checked here, so a new one needs its row.
    const std::pair<const char*, Entrada> areas[] = {
        {"core", kv::core::registrar},           {"engine", kv::engine::registrar},
        {"devices", kv::devices::registrar},     {"personnel", kv::personnel::registrar},
        {"attendance", kv::attendance::registrar}, {"payroll", kv::payroll::registrar},
        {"production", kv::production::registrar}, {"maintenance", kv::maintenance::registrar},
        {"reports", kv::reports::registrar},
    };
    // Upper-cased table name to the area that declared it, kept across the whole loop while the
    // catalogue is renewed for each area.
    QHash<QString, QString> duenio;
    for (const auto& [area, entrada] : areas) {
        // A new catalogue for each area is what makes the ownership check work: with a shared one,
        // tables() would list the earlier areas' tables again and each would be reported as
        // declared twice.
        Catalogue cat;
        kv::Registro r(cat);
        entrada(r);
        EXPECT_TRUE(cat.conflicts().isEmpty()) << area;
        for (const Table& t : cat.tables()) {
            // Folded to upper case so that two spellings of one name, such as "Usuarios" and
            // "USUARIOS", count as the same table.
            const QString key = t.name.toUpper();
            // On a table's first declaration the key is absent and this passes. The insert that
            // follows replaces the owner, so if three areas declared one table, the second message
            // would name the second and third of them.
            EXPECT_FALSE(duenio.contains(key)) << t.name.toStdString() << " declared by " << duenio.value(key).toStdString()
                                               << " and " << area;
            duenio.insert(key, QString::fromLatin1(area));
        }
    }
    // Ties the map to one known table and its owner. A key that is absent gives an empty string,
    // so this also fails if the table is no longer declared at all.
    EXPECT_EQ(duenio.value(QStringLiteral("CATALOGO EMPLEADOS")), QStringLiteral("core"));
}

// A column declared again with another type, size or default is refused, naming table and
// column; the same declaration again, or a new column, is taken.
TEST(Registro, CatalogueRefusesAColumnDeclaredTwoWays)
{
    // One second declaration to be laid over the same first one, with whether the catalogue must
    // refuse it.
    struct Caso {
        const char* nombre;
        Table segunda;
        bool conflicto;
    };
    // A lambda rather than one shared object: each use gets a Table of its own, so the column N
    // added in the loop never ends up in the declarations held by the cases.
    const auto base = [] { return Table(QStringLiteral("T")).col(QStringLiteral("A"), ColType::Integer, 0, QStringLiteral("0")); };
    // Each refused row differs from the base in one respect. Leaving the default out counts as a
    // difference from a default of 0, and the "type" row spells the column "a" to show that column
    // names meet regardless of case.
    const Caso casos[] = {
        {"same", base(), false},
        {"new column", Table(QStringLiteral("t")).text(QStringLiteral("B"), 10), false},
        {"type", Table(QStringLiteral("T")).col(QStringLiteral("a"), ColType::Long, 0, QStringLiteral("0")), true},
        {"default", Table(QStringLiteral("T")).col(QStringLiteral("A"), ColType::Integer, 0, QStringLiteral("1")), true},
        {"no default", Table(QStringLiteral("T")).col(QStringLiteral("A"), ColType::Integer), true},
    };
    for (const Caso& c : casos) {
        Catalogue cat;
        // The first declaration also has a column N that no case mentions. The "same" row
        // therefore shows that a later declaration may list fewer columns: T holds A and N, the
        // second names A alone, and no conflict results.
        cat.add(base().text(QStringLiteral("N"), 60));
        cat.add(c.segunda);
        // Exactly one conflict for a refused case: a single differing column must not be reported
        // twice.
        EXPECT_EQ(cat.conflicts().size(), c.conflicto ? 1 : 0) << c.nombre;
        if (c.conflicto) {
            EXPECT_TRUE(cat.conflicts().first().contains(QStringLiteral("[T]"))) << c.nombre;
            // Compared without regard to case because the "type" row declares the column as "a",
            // and the message may carry either spelling.
            EXPECT_TRUE(cat.conflicts().first().contains(QStringLiteral("columna A"), Qt::CaseInsensitive)) << c.nombre;
        }
        // A refused declaration must not overwrite the first. After the "type" row has offered
        // Long, column A must still be Integer, so the order in which tables are added decides
        // which declaration stands.
        EXPECT_EQ(cat.find(QStringLiteral("T"))->find(QStringLiteral("A"))->type, ColType::Integer) << "the first stays";
    }
    Catalogue cat;
    cat.add(Table(QStringLiteral("T")).text(QStringLiteral("N"), 80));
    // Size alone is enough for a conflict, even when the second declaration is the wider one: 80
    // then 100 is refused and not merged to 100. The message is pinned word for word, with the
    // first declaration named first.
    cat.add(Table(QStringLiteral("T")).text(QStringLiteral("N"), 100));
    ASSERT_EQ(cat.conflicts().size(), 1);
    EXPECT_EQ(cat.conflicts().first(), QStringLiteral("Tabla [T], columna N: declarada como Text(80) y como Text(100)"));
}

// The menus, captions and opening kinds the frame's own table gave before the areas took them.
TEST(Registro, ProgramIdsMenusAndCaptionsAreThoseOfBefore)
{
    // The loop looks programs up through mEngine::Buscar; r is kept for the end of the test, where
    // its list of ids is compared with the table's.
    kv::Registro r;
    Arranque::RegistrarAreas(r);
    // Rows are filled by position and the last members have defaults. Four values mean a window
    // without a rule, a fifth value of true ties it to the default edition, and PRO_AUTHORAS has
    // to spell out false, 0, false before it can reach periodo.
    struct Caso {
        const char* id;
        const char* menu;
        const char* titulo;
        mEngine::Apertura apertura;
        bool edicion = false; // offered in one customer edition only
        qint16 codigo = Insta::kEdicionTorvex; // that edition
        bool salvo = false; // offered in every edition but that one
        bool periodo = false; // offered only with a current period of payroll type 1 or 2
    };
    // A program registered by an area needs a row here, or the set comparison at the end fails.
    // Row order does not matter, but texts are compared exactly, including accents, final full
    // stops and the & of an access key. An empty menu marks a window that is opened in some other
    // way.
    const Caso casos[] = {
        {"VA_CATTUR", "Catálogos", "Catálogo de turnos", mEngine::Ventana},
        {"VA_CATDIAS", "Catálogos", "Catálogo de días festivos", mEngine::Ventana},
        {"VAR_GENROLES", "Procesos", "Generación de roles de descanso", mEngine::Ventana},
        {"VAR_GENROLESEMP", "Procesos", "Programación de descansos por empleado", mEngine::Ventana},
        {"UT_IMPORTARTURNOS", "Utilerías", "Importar horarios", mEngine::Ventana},
        {"PRO_REPROCESACHECADAS", "Procesos", "Reprocesar checadas", mEngine::Modal},
        {"ID_Correcciónautomática", "Procesos", "Corrección automática de movimientos.", mEngine::Modal},
        {"UT_REPROCPER", "Utilerías", "Reproceso de permisos", mEngine::Modal},
        {"VAR_RELOJES", "Relojes", "Relojes checadores", mEngine::Ventana},
        {"HE_IMPORTATXT", "Relojes", "Importar checadas en archivo de texto", mEngine::Modal},
        {"HE_IMPORTARUSB", "Relojes", "Importar archivo de checadas exportadas a USB", mEngine::Modal},
        {"AU_ARCHIVO", "Relojes", "Revisión de archivo", mEngine::Ventana},
        {"VA_ADMINHUELLAS", "Relojes", "Administrador de huellas respaldadas", mEngine::Modal},
        {"UT_LIMITERECHAZO", "Relojes", "Modificar límite de rechazo en HandPunch", mEngine::Modal},
        {"VAR_EXPORTACHECADAS", "Relojes",
         "Instalación de base de datos externa para exportar las checadas al recolectar", mEngine::Ventana},
        {"VA_CATPOSTGRES", "Relojes", "Datos de conexión de base de datos PostgreSQL", mEngine::Ventana},
        {"UT_LISTARCHECADAS", "Relojes", "Listado de asistencia desde archivo", mEngine::Ventana},
        {"VA_CATEMP_KIOSKO", "Variables", "Catálogo de empresas Kiosko Web", mEngine::Ventana},
        {"KIOSKO_IMPORTA", "Procesos", "Importar incidencias de Kiosko Web Paylorn", mEngine::Ventana},
        {"KIOSKO_SINCRONIZA", "Procesos", "Importar datos desde Kiosko Paylorn", mEngine::Ventana},
        {"VAR_TERMINALES", "Relojes", "Catálogo de terminales", mEngine::Ventana},
        {"PRO_LECTRJ", "Relojes", "Terminal de reloj checador", mEngine::Modal},
        {"PRO_LECTORCLUBES", "Relojes", "Lector de acceso a clubes", mEngine::Modal, true, Insta::kEdicion721},
        {"PRO_LECCOM", "Comedor", "Terminal de comedor", mEngine::Modal},
        {"PRO_LECINC", "Relojes", "Terminal de incidencias", mEngine::Modal},
        {"PRO_LECTRJ_DISE", "", "", mEngine::Modal},
        {"PRO_LECTTRJ_DISE", "", "", mEngine::Modal},
        {"PRO_LECTRJ_DISECOM", "", "", mEngine::Modal},
        {"PRO_DISENO", "Relojes", "Diseño de la pantalla del reloj", mEngine::Modal, true, Insta::kEdicion6},
        {"PRO_DISENADOR", "Relojes", "Diseñador", mEngine::Modal, true, Insta::kEdicion6},
        {"VA_EMPLEADOS", "Catálogos", "Catálogo de empleados", mEngine::Ventana},
        {"UT_GENERAHORAS", "Utilerías", "Asignación masiva del saldo en horas", mEngine::Modal},
        {"ES_TORVEX_CONFIG", "Catálogos", "Configuración de tiempo económico", mEngine::Ventana, true},
        {"ES_TORVEX_SALDOS", "Procesos", "Saldos anuales", mEngine::Ventana, true},
        {"ES_TORVEX_SALDOSACUMULA", "Procesos", "Acumulación de tiempo x tiempo", mEngine::Ventana, true},
        {"PRO_CAPPER", "Procesos", "Captura de permisos", mEngine::Ventana, true, Insta::kEdicionZeltamora, true},
        {"ESP_BLOQUEOXRETARDOS", "Relojes", "Bloqueo de retardos", mEngine::Ventana},
        {"PRO_CAPINCA", "Procesos", "Captura de incapacidades", mEngine::Ventana},
        {"ESP_REPBLOQUEO", "Relojes", "Reporte de bloqueos por retardo", mEngine::Ventana},
        {"PRO_CAPVACA", "Procesos", "Captura de vacaciones", mEngine::Ventana},
        {"PRO_CAPAUS", "Procesos", "Captura de permisos especiales y conceptos adicionales", mEngine::Ventana},
        {"PRO_CAPMOV", "Procesos", "Captura de movimientos prenomina", mEngine::Ventana},
        {"PRO_DESGLOSEDEPTO", "Procesos", "Capturar desglose por departamento", mEngine::Ventana},
        {"PRO_CAPOFICIOS", "Procesos", "Captura de oficios varios", mEngine::Ventana},
        {"UT_IMPORTANE", "", "", mEngine::Ventana},
        {"REP_PRENOMINA", "Procesos", "Prenómina", mEngine::Ventana},
        {"REP_PREMIOMENSUAL", "Procesos", "Prenómina (premio mensual)", mEngine::Ventana, true},
        {"PRO_CHKMANUAL", "Procesos", "Verificador de movimientos", mEngine::Ventana},
        {"PRO_CAPPROD", "Procesos", "Producción de horas extras", mEngine::Ventana, true, Insta::kEdicion15},
        {"ESP_DESTAJOSCFG", "Catálogos", "Configuración de destajos", mEngine::Ventana, true, Insta::kEdicion731},
        {"ESP_DESTAJOSCAPTURA", "Procesos", "Captura de destajos", mEngine::Ventana, true, Insta::kEdicion731},
        {"ESP_DESTAJOINDICACIONES", "Procesos", "Indicaciones de destajos", mEngine::Modal, true, Insta::kEdicion731},
        {"UT_VACGENCANCELA", "Utilerías", "Generación y cancelacion de vacaciones", mEngine::Ventana},
        {"UT_IMPORTAYORP", "Utilerías", "Importación de ausencias de YORP", mEngine::Ventana},
        {"VAC_INDICACIONES", "Procesos", "Indicaciones del ciclo vacacional", mEngine::Modal, true, Insta::kEdicion121},
        {"PRO_VACROLES", "Procesos", "Roles de vacaciones", mEngine::Ventana, true, Insta::kEdicion121},
        {"VAR_ROLESVAC", "Catálogos", "Tabla de roles vacacionales", mEngine::Ventana, true, Insta::kEdicion121},
        {"REP_EMPLEADOS", "", "", mEngine::Ventana},
        {"REP_GRAFICOGRAL", "Reportes", "Reporte general de movimientos: incidencias por día", mEngine::Ventana},
        {"REP_RETARDOS", "Reportes", "Reporte de retardos diarios", mEngine::Ventana},
        {"RETARDOS", "Reportes", "Reporte de retardos y faltas diarias", mEngine::Ventana},
        {"REP_FALTASDIARIAS", "Reportes", "Reporte de faltas diarias", mEngine::Ventana},
        {"REP_ASISTENCIA", "Reportes", "Reporte de asistencia diaria", mEngine::Ventana},
        {"REP_TOTALESTURNO", "Reportes", "Reporte totales por turno", mEngine::Ventana},
        {"REP_ESGRAFICO", "Reportes", "Reporte semanal de movimientos", mEngine::Ventana},
        {"REP_NOVALIDAS", "Reportes", "Verificador de movimientos y accesos", mEngine::Ventana},
        {"REP_MOVIMIENTOS", "Reportes", "Semana de movimientos", mEngine::Ventana},
        {"REP_MESMOVTOS", "Reportes", "Reporte general de movimientos: checadas por día", mEngine::Ventana},
        {"REP_ENTSALIDAS", "Reportes", "Reporte de movimientos", mEngine::Ventana},
        {"REP_HEXTRAS", "Reportes", "Reporte de horas extras", mEngine::Ventana},
        {"REP_HEXTAUT", "Reportes", "Reporte de horas extras autorizadas", mEngine::Ventana},
        {"REP_EXTRAS", "Reportes", "Reporte semanal de horas extras no autorizadas", mEngine::Ventana},
        {"REP_AUSMOVTOS", "Reportes", "Reporte de incidencias", mEngine::Ventana},
        {"REP_CAPMOVTOS", "Reportes", "Reporte de captura de prenómina", mEngine::Ventana, true, Insta::kEdicionZeltamora},
        {"REP_DESGLOSEDEPTO", "Reportes", "Reporte de desglose por departamento", mEngine::Ventana},
        {"REP_DESGLOSEDEPTOS", "", "", mEngine::Ventana},
        {"REP_PERMISOS", "Reportes", "Reporte de permisos", mEngine::Ventana},
        {"REP_INCIDENCIAS", "Reportes", "Verificador de permisos especiales", mEngine::Ventana},
        {"REP_INCAPACIDADES", "Reportes", "Reporte de incapacidades", mEngine::Ventana},
        {"REP_VACACIONES", "Reportes", "Reporte de vacaciones", mEngine::Ventana},
        {"REP_ROLESVAC", "Reportes", "Reporte de roles de vacaciones", mEngine::Ventana, true, Insta::kEdicion121},
        {"ESP_FLETES", "Reportes", "Reporte de fletes", mEngine::Ventana, true, 23},
        {"REP_COMEDOR", "Reportes", "Reporte de comedor", mEngine::Ventana},
        {"REP_EMPASISTENCIA", "Reportes", "Verificador de movimientos de empleados que no están en Paylorn", mEngine::Ventana},
        {"REP_PRODUCCCION", "Reportes", "Reporte de producción", mEngine::Ventana},
        {"VA_CATEMP", "Catálogos", "Catálogo de empresas", mEngine::Ventana},
        {"VAR_SALDO", "Catálogos", "Abonos al monedero", mEngine::Ventana, true, Insta::kEdicion721},
        {"VA_EMPSINNOMINA", "Catálogos", "Empleados que no están en nómina", mEngine::Ventana},
        {"VAR_CCDP", "Catálogos", "Catálogo de centros de costo departamento", mEngine::Ventana},
        {"VA_CATPUESTOS", "Catálogos", "Catálogo de puestos", mEngine::Ventana},
        {"VA_CATPERMISOS", "Catálogos", "Catálogo de permisos de retardo", mEngine::Ventana},
        {"VAR_AGRUPADORES", "Catálogos", "Catálogo de agrupadores", mEngine::Ventana},
        {"VAR_HEXTRASMOTIVO", "Catálogos", "Catálogo de motivos de horas extras", mEngine::Ventana},
        {"VAR_BONOS", "Catálogos", "Bono de calidad", mEngine::Ventana},
        {"PRO_CATREGLAS", "Catálogos", "Catálogo de reglas de prenómina", mEngine::Ventana},
        {"VA_CATCON", "Catálogos", "Catálogo de incidencias", mEngine::Ventana},
        {"ES_REINGRESOS", "Procesos", "Movimientos de baja o reingreso", mEngine::Ventana},
        {"PRO_HORASEXTRASAUT", "Procesos", "Autorización de horas extras", mEngine::Ventana},
        {"PRO_HEXTRASXEMPLEADO", "Procesos", "Autorización de horas extras por empleado", mEngine::Ventana},
        {"PRO_AUTHORAS", "Procesos", "Autorización de horas extras por fecha", mEngine::Ventana, false, 0, false, true},
        {"PRO_DESAUTORIZA", "Procesos", "Autorización de descansos laborados", mEngine::Ventana},
        {"PRO_FESAUTORIZA", "Procesos", "Autorización de festivos laborados", mEngine::Ventana},
        {"PRO_INDICACIONES", "Procesos", "Indicaciones del período actual", mEngine::Ventana},
        {"PRO_ANALISIS", "Procesos", "Análisis de asistencia por empleado", mEngine::Ventana},
        {"PRO_DEPTOS", "Procesos", "Análisis de asistencia por departamento", mEngine::Ventana},
        {"PRO_BORRADOSMASIVOS", "Procesos", "Borrado masivos de movimientos.", mEngine::Modal},
        {"VAR_EDITOR", "Utilerías", "Diseño de formatos de impresión", mEngine::Modal},
        {"UT_IMPCRED", "Utilerías", "Impresión de credenciales.", mEngine::Ventana},
        {"AU_IMPCRED", "Reportes", "Auditoría de impresión de credenciales", mEngine::Ventana},
        // canteen
        {"COM_Concesionarios", "Comedor", "Co&ncesionarios", mEngine::Ventana},
        {"COM_Platillos", "Comedor", "&Platillos", mEngine::Ventana},
        {"COM_Consumos", "Comedor", "Consumos en Comedor", mEngine::Ventana},
        {"COM_DobleTurno", "Comedor", "Segunda comida", mEngine::Ventana},
        {"COM_Limites", "Comedor", "Limites diarios por nómina", mEngine::Ventana},
        {"COM_Reporte", "Comedor", "Reporte de Consumos Comedor", mEngine::Ventana},
        {"COM_Subsidios", "Comedor", "&Subsidios", mEngine::Ventana},
        {"UT_IMPNOMI", "Utilerías", "Sincronizar datos con nómina", mEngine::Modal},
        {"UT_REPARA", "Utilerías", "Reparar base de datos", mEngine::Modal},
        {"UT_SQL_TRASPASA", "Utilerías", "Traspasar a otro motor de base de datos", mEngine::Modal},
        {"UT_CONSQL", "Utilerías", "Consulta en SQL", mEngine::Ventana},
        {"UT_RESP", "Utilerías", "Respaldo de información", mEngine::Modal},
        {"UT_RECUPERA", "Utilerías", "Recuperación de información", mEngine::Modal},
        {"UT_ELIMINA_YEAR", "Utilerías", "Separar Kronvale de años anteriores", mEngine::Modal},
        {"UT_IMPORTARDATOS", "Utilerías", "Importar turnos del software del reloj", mEngine::Ventana},
        {"UT_GENALTAS", "Utilerías", "Generación de movimientos", mEngine::Ventana, true, Insta::kEdicionZeltamora},
        {"UT_REORGANIZAE", "Utilerías", "Reorganizar / Traspasar empleados", mEngine::Modal},
        {"UT_TRASPASAE", "Utilerías", "Traspaso de empleado", mEngine::Modal},
        {"UT_IMPORTAR", "Utilerías", "Importación/Exportación", mEngine::Ventana},
        {"UT_TRASPASOMERQA", "Utilerías", "Leer productividad", mEngine::Modal, true, Insta::kEdicion2},
        {"UT_TAREAS", "Utilerías", "Administrador de tareas", mEngine::Modal},
        {"VAR_GENERALES", "Utilerías", "Parámetros generales", mEngine::Modal},
        {"VAR_PARAMETROS", "Variables", "Parámetros del sistema", mEngine::Modal},
    };
    // The ids of the table, folded to upper case, collected in the loop for the comparison with
    // the registered ones.
    QSet<QString> esperados;
    for (const Caso& c : casos) {
        const QString id = QString::fromUtf8(c.id);
        esperados.insert(id.toUpper());
        const mEngine::Programa* p = mEngine::Buscar(id);
        // An ASSERT, since the lines below dereference p: an id that is not registered ends the
        // test here instead of crashing it.
        ASSERT_NE(p, nullptr) << c.id;
        // The id is checked in its exact spelling, because the set comparison further down folds
        // case and would not notice a change from "COM_Platillos" to "COM_PLATILLOS".
        EXPECT_EQ(p->id, id) << c.id;
        EXPECT_EQ(p->menu, QString::fromUtf8(c.menu)) << c.id;
        EXPECT_EQ(p->titulo, QString::fromUtf8(c.titulo)) << c.id;
        EXPECT_EQ(p->apertura, c.apertura) << c.id;
        // Tests that a creating function is set, without calling it: no window is built here, so
        // an error inside one would not show in this test.
        EXPECT_TRUE(bool(p->crear)) << c.id;
        // An empty visible means the window has no rule and is offered everywhere. A rule must
        // therefore be present exactly for rows marked with an edition or a period; one added in
        // an area without marking its row fails here.
        EXPECT_EQ(bool(p->visible), c.edicion || c.periodo) << c.id << ": rule of its own";
        // Starts with no current period of any of the five types. A period of type 3 must not be
        // enough to offer the window, while adding one of type 2 must. The user object is shared,
        // so the periods are cleared again before the next row.
        if (c.periodo) {
            for (int t = 1; t <= 5; ++t) Usuario().SET_IPNO(t, 0);
            Usuario().SET_IPNO(3, 4);
            EXPECT_FALSE(p->visible()) << c.id;
            Usuario().SET_IPNO(2, 1);
            EXPECT_TRUE(p->visible()) << c.id;
            for (int t = 1; t <= 5; ++t) Usuario().SET_IPNO(t, 0);
        }
        // Rows without an edition are finished here; what follows changes the program-wide
        // edition.
        if (!c.edicion) continue;
        // The rules read the edition from this static, so it is saved, changed for the two checks
        // and put back. The checks are EXPECTs, which do not leave the function, so a failing one
        // still reaches the restore.
        const qint16 antes = Insta::swEmpresa;
        Insta::swEmpresa = c.codigo;
        // One pair of checks serves both kinds of row. With salvo false the window must show in
        // its edition and not in edition 0; with salvo true, as for PRO_CAPPER, it must be hidden
        // in its edition and show in edition 0.
        EXPECT_NE(p->visible(), c.salvo) << c.id;
        Insta::swEmpresa = 0;
        EXPECT_EQ(p->visible(), c.salvo) << c.id;
        Insta::swEmpresa = antes;
    }
    // Edition 751 offers the incidences report under its own caption.
    {
        // MenuDe works the caption out from the current edition at each call, whereas the
        // registered titulo checked in the loop stays the general one. Comparing both editions
        // shows that the caption changes back.
        const qint16 antes = Insta::swEmpresa;
        Insta::swEmpresa = Insta::kEdicionZeltamora;
        EXPECT_EQ(Programas::MenuDe(QStringLiteral("REP_AUSMOVTOS")).titulo, QStringLiteral("Kardex de asistencia"));
        Insta::swEmpresa = 0;
        EXPECT_EQ(Programas::MenuDe(QStringLiteral("REP_AUSMOVTOS")).titulo, QStringLiteral("Reporte de incidencias"));
        Insta::swEmpresa = antes;
    }
    // One window for worked rest days and holidays, told apart by its mode.
    EXPECT_EQ(mEngine::Buscar(QStringLiteral("PRO_DESAUTORIZA"))->modo, 1);
    EXPECT_EQ(mEngine::Buscar(QStringLiteral("PRO_FESAUTORIZA"))->modo, 2);
    // The monthly premium opens the pre-payroll window with a mode it does not use.
    EXPECT_EQ(mEngine::Buscar(QStringLiteral("REP_PREMIOMENSUAL"))->modo, 2);
    EXPECT_EQ(mEngine::Buscar(QStringLiteral("REP_PREMIOMENSUAL"))->descripcion, QStringLiteral("Prenómina (premio mensual)"));
    QSet<QString> registrados;
    for (const QString& id : r.programas()) registrados.insert(id.toUpper());
    // A set drops repeats, so ids registered twice, or twice with different case, make it smaller
    // than the list: three entries with one repeat give 2 against 3.
    EXPECT_EQ(registrados.size(), r.programas().size()) << "each once";
    // The loop above already proves that each row is registered. This adds the other direction: a
    // registered program without a row makes the sets differ.
    EXPECT_EQ(registrados, esperados);
    // Compared as a list, so the order of the menus counts as well as their names.
    EXPECT_EQ(kv::menu::Orden(), (QStringList{QStringLiteral("Catálogos"), QStringLiteral("Variables"), QStringLiteral("Procesos"),
                                              QStringLiteral("Reportes"),
                                              QStringLiteral("Relojes"),
                                              QStringLiteral("Utilerías"), QStringLiteral("Comedor")}));
}

// Every registered window is offered by a menu entry to at least one edition, or is opened by
// another window or under another id, as listed here with how. A window nobody can open fails.
TEST(Registro, EveryWindowIsReachableFromAMenu)
{
    kv::Registro r;
    Arranque::RegistrarAreas(r);
    // Windows exempt from the menu walk. The second text is not checked by anything; it is printed
    // when the id is no longer registered, so it should keep telling where the window is opened
    // from.
    const struct {
        const char* id;
        const char* como;
    } sinMenu[] = {
        {"UT_IMPORTANE", "the Excel button of the special-permit, pre-payroll movement and breakdown captures"},
        {"REP_EMPLEADOS", "the employee file's print button"},
        {"REP_DESGLOSEDEPTOS", "the breakdown capture's print button"},
        {"PRO_LECTRJ_DISE", "PRO_LECTRJ in edition 6, and the terminal start with E"},
        {"PRO_LECTTRJ_DISE", "PRO_LECTRJ in edition 6"},
        {"PRO_LECTRJ_DISECOM", "PRO_LECCOM in edition 6, and the terminal start with C"},
    };
    QHash<QString, QString> porOtra;
    for (const auto& s : sinMenu) porOtra.insert(QString::fromLatin1(s.id).toUpper(), QString::fromUtf8(s.como));

    // The edition is changed up to 1001 times per window below and restored after the walk. The
    // periods are set as well, because without one PRO_AUTHORAS would be hidden in each edition
    // and be reported as unreachable.
    const qint16 antes = Insta::swEmpresa;
    // Rules of a period too: the user has current periods of every payroll type.
    for (int t = 1; t <= 5; ++t) Usuario().SET_IPNO(t, 1);
    QStringList inalcanzables;
    for (const QString& id : r.programas()) {
        const mEngine::Programa* p = mEngine::Buscar(id);
        ASSERT_TRUE(p) << id.toStdString();
        // An exempt window must really have no menu, so the list cannot go on hiding a window that
        // has since gained one. The continue skips the edition walk, which would count its empty
        // menu as unreachable.
        if (porOtra.contains(id.toUpper())) {
            EXPECT_TRUE(p->menu.isEmpty()) << id.toStdString() << " is on a menu now: take it off the list";
            continue;
        }
        QList<int> ediciones;
        if (!p->menu.isEmpty()) {
            // The range must take in the edition codes that the rules test for: a window tied to a
            // code above 1000 would be reported as unreachable. ESP_FLETES, for example, is
            // offered in edition 23, and that single hit is enough.
            for (int e = 0; e <= 1000; ++e) {
                Insta::swEmpresa = qint16(e);
                if (!p->visible || p->visible()) ediciones << e;
            }
        }
        // The list is also empty for a window with no menu that is missing from sinMenu, so adding
        // a window without either fails here.
        if (ediciones.isEmpty()) inalcanzables << id;
    }
    Insta::swEmpresa = antes;
    for (int t = 1; t <= 5; ++t) Usuario().SET_IPNO(t, 0);
    EXPECT_TRUE(inalcanzables.isEmpty()) << "no menu entry opens " << inalcanzables.join(QStringLiteral(", ")).toStdString();
    QSet<QString> registrados;
    for (const QString& id : r.programas()) registrados.insert(id.toUpper());
    // The reverse check: an exemption whose program is gone must be removed from the list.
    for (auto it = porOtra.cbegin(); it != porOtra.cend(); ++it)
        EXPECT_TRUE(registrados.contains(it.key())) << it.key().toStdString() << " (" << it.value().toStdString() << ") is no longer registered";
}

// An edition whose menus differ from the standard product's is one the company wizard offers:
// otherwise its windows could never be reached in a company.
TEST(Registro, EveryEditionWithWindowsOfItsOwnIsOffered)
{
    kv::Registro r;
    Arranque::RegistrarAreas(r);
    const qint16 antes = Insta::swEmpresa;
    // The same periods hold for each edition compared, so that any difference between two lists
    // comes from the edition alone.
    for (int t = 1; t <= 5; ++t) Usuario().SET_IPNO(t, 1);
    // Gives the ids on a menu that an edition is offered, in registration order, which is the same
    // on each call, so two results can be compared directly. It leaves swEmpresa at the edition
    // asked for, hence the restore after the last call.
    const auto visibles = [&](int edicion) {
        Insta::swEmpresa = qint16(edicion);
        QStringList v;
        for (const QString& id : r.programas())
            if (const mEngine::Programa* p = mEngine::Buscar(id); p && !p->menu.isEmpty() && (!p->visible || p->visible())) v << id;
        return v;
    };
    // Edition 0 is the yardstick. An edition counts as having its own menus when it gains or loses
    // a window against this list; a caption that differs is not seen, since only ids are compared.
    const QStringList estandar = visibles(0);
    QList<int> propias;
    for (int e = 1; e <= 1000; ++e)
        if (visibles(e) != estandar) propias << e;
    Insta::swEmpresa = antes;
    for (int t = 1; t <= 5; ++t) Usuario().SET_IPNO(t, 0);
    // Without a differing edition the loop below would have nothing to check and the test would
    // pass empty.
    ASSERT_FALSE(propias.isEmpty());
    for (int e : propias) EXPECT_TRUE(Insta::EdicionConocida(e)) << "edition " << e << " is not offered";
    // A code that is not offered, so that an EdicionConocida answering true to everything cannot
    // pass.
    EXPECT_FALSE(Insta::EdicionConocida(7510));
}

// Compares the registered definitions as whole strings, so a changed column, number or comma shows
// up as a difference, and then checks that none is registered twice.
TEST(Registro, LookUpsAreThoseOfBefore)
{
    kv::Registro r;
    Arranque::RegistrarAreas(r);
    // Each text starts with the look-up's name up to the first comma, then the table, then the key
    // and description columns after the bars. Some have a comma before the first bar and others do
    // not; as whole strings are compared, that counts too.
    const char* const antes[] = {
        "EMPRESAS,CATALOGO EMPRESAS,|Clave,2|Nombre,70", "EMPRESASKIOSKO,CATALOGO EMPRESAS KIOSKO,|Clave,2|Nombre,70",
        "TURNOS,CATALOGO TURNOS,|Clave,3|Nombre,50", "CONCEPTOS,CATALOGO CONCEPTOS,|IDCONC,3|ICNOM,50",
        "CCDP,CATALOGO CENTROS DE COSTOS|CCTO_ID,8|ICDNOM,30", "MOVIMIENTOS,CATALOGO MOVIMIENTOS,|Clave,3|Nombre,50",
        "CATFESTIVOS,CATALOGO DIAS FESTIVOS,|FECHA,10|DESCRIPCION,50", "EMPLEADOS,CATALOGO EMPLEADOS,|NTRAB,9|NNOM,50",
        "USUARIOS,USUARIOS|CLAVE,3|NOMBRE,15", "USUARIOS DERECHOS,Usuarios Derechos|Usuario_id,3|NOMBRE,15",
        "HEXTRAS,Tiempo Extra|TEFECHA,10|TEFECHA,10", "MOTIVOS,Catalogo Motivos|MOT_CVE,2|MOT_DESC,25",
        "REGLAS,Catalogo Reglas|Reg_Cve,2|Reg_Desc,25", "PUESTOS,Catalogo Puestos|CVEID,3|ISHDESC,50",
        "NOMINAS,Catalogo Nominas|CVENOM,5|INONOM,30", "CLASES,Instalacion de clases laborales|IDCLASE,1|ICLNOM,15",
        "CONTRATISTAS,Catalogo Contratistas|CVE,6|NOMBRE,50", "CATPERMISOS,CATALOGO PERMISOS|PER_CVE,6|PER_DESC,50",
        "CATROLES,CATALOGO DE ROLES|ROL_CVE,2|ROL_DESC,35", "AGRUPADORES,Catalogo Agrupadores|AGR_CVE,2|AGR_DESC,35",
        "MOTIVOHEXTRA,Catalogo Motivos Horas Extras|HEClave,4|HEDescripcion,50",
        "EMPSINNOMINA,Catalogo Empleados Asistencia|EmpCve,7|EmpNombre,50", "TERMINALES,Catalogo Terminales|Ter_ID,2|Ter_Nombre,50",
        "RELOJES,RELOJES|REL_CVE,2|REL_DESC,50", "VACROLES,ROLES DE VACACIONES|ROLYEAR,4|ROLTIPO,35",
        "Concesionarios,Comedor Concesionarios|CON_Clave,2|CON_Nombre,50", "Subsidios,Comedor Subsidios|SUB_Clave,2|SUB_Descripcion,50",
        "Platillos,Comedor Platillos|PLA_Codigo,3|PLA_Descripcion,70",
    };
    QSet<QString> esperadas;
    for (const char* d : antes) esperadas.insert(QString::fromUtf8(d));
    const QStringList& hechas = kv::catalogosRegistrados();
    EXPECT_EQ(QSet<QString>(hechas.begin(), hechas.end()), esperadas);
    // The sets above ignore repeats, so the sizes are compared too. When the tests share a
    // process, earlier ones have already registered the areas, and registering them again must not
    // lengthen this list.
    EXPECT_EQ(hechas.size(), esperadas.size()) << "each once";
}

// A company file made before the tables had one owner each: its narrower or other-typed columns
// stay as they are, the missing ones are added at login, and its rows read and write as before.
class RegistroDb : public kvtest::DbTest {
protected:
    // Uses the program's own start-up registration, so the tests work with the tables the areas
    // declare and not with a schema written for the test.
    void registerSchema() override { ASSERT_TRUE(Arranque::Registrar()); }
};

// Replaces the employee table by an older, smaller one with a row in it, adds the missing columns,
// and then reads and updates that row. A second pass must find nothing left to add.
TEST_P(RegistroDb, AnOlderCompanyFileOpensUnchanged)
{
    // The employee file as the earlier declaration made it: NNOM of 80, NCCTO 32-bit, no NGRUPOS.
    nConnection& c = cnn();
    ASSERT_GE(c.execute(QStringLiteral("DROP TABLE [CATALOGO EMPLEADOS]")), 0);
    const bool pg = c.provider() == nProviderPostgres;
    // One statement for both engines, with the types put in by provider: %1 for the whole numbers,
    // %2 for the name, %3 for the flag. The limit of 80 is real on PostgreSQL only, as SQLite's
    // TEXT has no width.
    ASSERT_GE(c.execute(QStringLiteral("CREATE TABLE [CATALOGO EMPLEADOS] ([NTRAB] %1, [NNOM] %2, [NCCTO] %1 DEFAULT 0, "
                                       "[NVIGENTE] %3 DEFAULT 0, PRIMARY KEY ([NTRAB]))")
                            .arg(pg ? QStringLiteral("integer") : QStringLiteral("INTEGER"),
                                 pg ? QStringLiteral("varchar(80)") : QStringLiteral("TEXT"),
                                 pg ? QStringLiteral("smallint") : QStringLiteral("INTEGER"))),
              0);
    // 75 letters fit the old column's 80, and so do the 77 written later. The 70000 stored with
    // them is above 32767, so it would not survive in a 16-bit column.
    const QString largo = QString(75, QLatin1Char('A'));
    ASSERT_EQ(c.execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NCCTO, NVIGENTE) VALUES (7, ?, 70000, 1)"),
                        {largo}),
              1);
    // Counted before the change: the table was just made with 4 columns, so afterwards there must
    // be 4 plus the number reported as added. That ties the returned figure to what is really in
    // the database.
    const int antes = kv::schema::catalogue().existingColumns(c, QStringLiteral("CATALOGO EMPLEADOS")).size();
    const int agregadas = kv::schema::catalogue().addMissingColumns(c, QStringLiteral("CATALOGO EMPLEADOS"));
    EXPECT_GT(agregadas, 20);
    EXPECT_EQ(kv::schema::catalogue().existingColumns(c, QStringLiteral("CATALOGO EMPLEADOS")).size(), antes + agregadas);
    {
        // NGRUPOS, MOVTOS and NDESCFLOTANTE are not in the table as created, so this SELECT works
        // only once they have been added. The block ends the recordset before the same table is
        // updated.
        nRecordset rs = c.open(QStringLiteral("SELECT NNOM, NCCTO, NGRUPOS, MOVTOS, NDESCFLOTANTE FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 7"));
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(QStringLiteral("NNOM")), largo) << "the wider old column keeps its width";
        EXPECT_EQ(rs.toLong(QStringLiteral("NCCTO")), 70000);
        // The row is older than these columns: it must read as empty text and as 0, without anyone
        // having filled it in.
        EXPECT_EQ(rs.text(QStringLiteral("MOVTOS")), QString());
        EXPECT_EQ(rs.toLong(QStringLiteral("NDESCFLOTANTE")), 0);
    }
    EXPECT_EQ(c.execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NGRUPOS = 'SN', NNOM = ? WHERE NTRAB = 7"), {largo + QStringLiteral("BB")}),
              1);
    // The step has to be repeatable: with all declared columns present it adds none and reports 0.
    EXPECT_EQ(kv::schema::catalogue().addMissingColumns(c, QStringLiteral("CATALOGO EMPLEADOS")), 0);
}

// Each registered look-up reads its table on a new company: its key and description, as the
// look-up list asks for them. Three registrations name tables no company has; they stay
// registered and no window offers them (the window walk checks the look-ups each window uses).
TEST_P(RegistroDb, EachLookUpReadsATableOfANewCompany)
{
    // Look-up names, not table names, spelled as registered because the set is searched by exact
    // text.
    const QSet<QString> sinTabla{QStringLiteral("USUARIOS"), QStringLiteral("HEXTRAS"), QStringLiteral("MOTIVOS")};
    // An empty list would skip the loop and pass without having read a single table.
    ASSERT_FALSE(kv::catalogosRegistrados().isEmpty());
    for (const QString& d : kv::catalogosRegistrados()) {
        // The part before the first comma: "CCDP,CATALOGO CENTROS DE COSTOS|CCTO_ID,8|ICDNOM,30"
        // gives "CCDP". The table and columns are then taken from the entry found by that name, so
        // the parsing of the definition is tested too.
        const QString nombre = d.section(QLatin1Char(','), 0, 0);
        const tCatalogo* c = NewModule::catalogo(NewModule::findCatalogo(nombre, false));
        ASSERT_NE(c, nullptr) << nombre.toStdString();
        // For CCDP this asks for [CCTO_ID] and [ICDNOM] from [CATALOGO CENTROS DE COSTOS]. No row
        // is needed, as a new company's table may be empty; what counts is that the engine accepts
        // the table and both columns.
        const nRecordset rs = cnn().open(
            QStringLiteral("SELECT [%1], [%2] FROM [%3] ORDER BY [%1] LIMIT 1").arg(c->CampoClave, c->CampoDescripcion, c->Tabla));
        // Checked both ways: the three names in sinTabla must fail to open, so once one of their
        // tables exists, its name has to leave that set.
        EXPECT_EQ(rs.ok(), !sinTabla.contains(nombre)) << nombre.toStdString() << " [" << c->Tabla.toStdString() << "]";
    }
}

// Tests written with TEST_P do not run until their suite is instantiated with parameters; without
// this line both tests above would be left out.
KV_DB_TEST_SUITE(RegistroDb);

} // namespace
