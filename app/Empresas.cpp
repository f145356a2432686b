#include "app/Empresas.h"

#include "app/Arranque.h"
#include "controls/ArchivoPrivado.h"
#include "controls/nAdo.h"
#include "controls/nSqliteHeader.h"
#include "core/Db.h"
#include "core/DataFolder.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/ModoInicio.h"
#include "core/MsgBox.h"
#include "core/Presencia.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/Secrets.h"
#include "core/clsIni.h"
#include "core/tAuditoria.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaHoras.h"
#include "maintenance/AjustesEmpresasNomina.h"
#include "maintenance/ConsultaSql.h"
#include "maintenance/Sobrantes.h"
#include "maintenance/SeleccionesGuardadas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDate>
#include <QRegularExpression>
#include <QSysInfo>
#include <cmath>

namespace Empresas {
namespace {
std::function<void()> g_reparacion;
std::function<void()> g_tiempoEconomico = [] { RutinasAsistencia::ValidarTiempoEconomico(); };
const QString kTituloEmpresas = QStringLiteral("Kronvale");

QString dbText(nConnection& c)
{
    return c.lastError().description.trimmed();
}

// Tables, installation record and first administrator on a new, empty database.
bool llenar(nConnection& c, const Datos& d, const QString& adminName, const QString& adminPassword, QString& error)
{
    Arranque::Registrar();
    if (!kv::schema::catalogue().createAll(c)) {
        error = QStringLiteral("No se pudieron crear las tablas de la empresa: ") + dbText(c);
        return false;
    }
    const QString hash = Secrets::hashPassword(adminPassword);
    if (hash.isEmpty()) {
        error = QStringLiteral("No se pudo proteger la contraseña del administrador.");
        return false;
    }
    const bool ok = kv::inTransaction(c, [&] {
        return c.execute(QStringLiteral("INSERT INTO [INSTALACION DE EMPRESA] (CIANOM, Modulos, VERSION, vPrograma, NominaIndustrial, "
                                        "swEmpresa) VALUES (?, ?, ?, ?, 0, ?)"),
                         {d.nombre.trimmed(), QString(20, QLatin1Char('N')), Insta::VersionPrograma, Insta::VersionPrograma,
                          Insta::Edicion(d.nombre, d.edicion)})
                   >= 0
               && c.execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, TIPO, PERMISOS, IPDATA, "
                                           "NOMINA_FILTRO, PERMISO_FILTRO, pass, USUARIOBLOCK) VALUES (1, ?, 0, '', '', '', '', ?, 0)"),
                            {adminName.trimmed(), hash})
                      >= 0
               // The payroll year in course: the rotation generator and the rest-day windows need it;
               // the vacation year starts there too, until a vacation year is opened.
               && c.execute(QStringLiteral("INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES ('IP_ANIO', ?), ('IP_ANIOVAC', ?)"),
                            {QString::number(QDate::currentDate().year()), QString::number(QDate::currentDate().year())})
                      >= 0;
    });
    if (!ok) error = QStringLiteral("No se pudo escribir el registro de instalación: ") + dbText(c);
    return ok;
}
} // namespace

QString archivoPorOmision(const QString& companyName)
{
    QString base = companyName.trimmed();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9ÁÉÍÓÚÑáéíóúñ _-]")), QStringLiteral("_"));
    if (base.isEmpty()) base = QStringLiteral("Empresa");
    return kv::dataFile(base + QStringLiteral(".db"));
}

QString basePorOmision(const QString& companyName)
{
    QString base = companyName.trimmed().toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
    if (base.isEmpty() || base.at(0).isDigit()) base.prepend(QStringLiteral("kv_"));
    return base.left(60);
}

namespace {
bool faltaAdministrador(const QString& adminName, const QString& adminPassword, QString& error)
{
    if (adminName.trimmed().isEmpty()) error = QStringLiteral("Escriba el nombre del administrador.");
    else if (adminPassword.isEmpty()) error = QStringLiteral("Escriba la contraseña del administrador.");
    return !error.isEmpty();
}

// A new company's edition: one the program has rules for (a mistyped code would make a company
// in which no edition's window ever shows), and no other than the one its name selects.
bool edicionValida(const Datos& d, QString& error)
{
    if (!Insta::EdicionConocida(d.edicion)) {
        error = QStringLiteral("No existe la edición %1: elija una de la lista.").arg(d.edicion);
        return false;
    }
    const int porNombre = Insta::EdicionDeEmpresa(d.nombre);
    if (porNombre && d.edicion && d.edicion != porNombre) {
        error = QStringLiteral("La empresa %1 es de la edición %2: deje la edición en 0 o escriba %2.").arg(d.nombre.trimmed()).arg(porNombre);
        return false;
    }
    return true;
}

// Fills in the default file or database name and makes a file path absolute.
void resolver(Datos& d)
{
    if (d.servidor == 1) {
        if (d.baseDatos.trimmed().isEmpty()) d.baseDatos = archivoPorOmision(d.nombre);
        d.baseDatos = QFileInfo(d.baseDatos.trimmed()).absoluteFilePath();
    } else {
        if (d.baseDatos.trimmed().isEmpty()) d.baseDatos = basePorOmision(d.nombre);
        d.baseDatos = d.baseDatos.trimmed();
    }
}

// What an existing database holds: a company (its installation record names it), no table at
// all, or something else.
enum class Contenido { Empresa, Vacia, Otra };
Contenido contenido(nConnection& c)
{
    if (kv::schema::catalogue().tableExists(c, QStringLiteral("INSTALACION DE EMPRESA"))
        && !c.scalar(QStringLiteral("SELECT CIANOM FROM [INSTALACION DE EMPRESA]")).toString().trimmed().isEmpty())
        return Contenido::Empresa;
    const QVariant tablas = c.scalar(c.provider() == nProviderPostgres
                                         ? QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = current_schema()")
                                         : QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    return tablas.isValid() && tablas.toInt() == 0 ? Contenido::Vacia : Contenido::Otra;
}

// The clock-reading station joins a company that exists: making one is a workstation's.
QString soloExistente()
{
    return QStringLiteral(" Esta estación de lectura de relojes solo agrega una empresa que ya existe; una empresa nueva se crea "
                          "en una estación de trabajo.");
}

// The file a path reaches, whatever links or ".." lead to it: a folder reached through a link
// or spelled another way holds the same company. A file not made yet is named inside its
// folder's real path.
QString rutaReal(const QString& path)
{
    const QFileInfo f(path);
    if (f.exists()) return f.canonicalFilePath();
    const QString carpeta = f.absoluteDir().canonicalPath();
    return carpeta.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : carpeta + QLatin1Char('/') + f.fileName();
}

// The entry of the menu that already reaches this database, 0 when none.
int enElMenu(const clsIni& menu, const Datos& d)
{
    const QString archivo = d.servidor == 1 ? rutaReal(d.baseDatos) : QString();
    QString host;
    int port = 5432;
    nAdo::SplitServer(d.ubicacion, host, port);
    if (host.isEmpty()) host = QStringLiteral("localhost");
    for (int i = 1; i <= menu.Count(); ++i) {
        if (menu.Data(i, clsIni::Servidor).toInt() != d.servidor) continue;
        const QString base = menu.Data(i, clsIni::BaseDatos).trimmed();
        if (d.servidor == 1) {
            if (!base.isEmpty() && rutaReal(base) == archivo) return i;
            continue;
        }
        QString h;
        int p = 5432;
        nAdo::SplitServer(menu.Data(i, clsIni::Ubicacion), h, p);
        if (h.isEmpty()) h = QStringLiteral("localhost");
        if (base == d.baseDatos && p == port && h.compare(host, Qt::CaseInsensitive) == 0) return i;
    }
    return 0;
}
} // namespace

bool CrearBase(Datos& d, const QString& adminName, const QString& adminPassword, QString& error, bool* existente)
{
    error.clear();
    if (existente) *existente = false;
    if (d.nombre.trimmed().isEmpty()) {
        error = QStringLiteral("Escriba el nombre de la empresa.");
        return false;
    }
    if (d.servidor != 0 && d.servidor != 1) {
        error = QStringLiteral("El tipo de servidor no es válido.");
        return false;
    }
    if (!edicionValida(d, error)) return false;
    resolver(d);
    if (d.servidor == 1) {
        const QString& path = d.baseDatos;
        if (QFileInfo::exists(path)) {
            // Another workstation's company: checked, and left as it is.
            bool empresa = false;
            if (nIsSqliteFile(path)) {
                nConnection c;
                // Read only: a file refused here is left byte for byte as it was.
                empresa = c.openSqliteReadOnly(path) && contenido(c) == Contenido::Empresa;
                c.close();
            }
            if (!empresa) {
                error = QStringLiteral("El archivo ") + path
                        + QStringLiteral(" no es la base de datos de una empresa: no tiene registro de instalación. Elija otro archivo.");
                return false;
            }
            if (existente) *existente = true;
            return true;
        }
        if (kv::modoLeerRelojes()) {
            error = QStringLiteral("El archivo ") + path + QStringLiteral(" no existe.") + soloExistente();
            return false;
        }
        if (faltaAdministrador(adminName, adminPassword, error)) return false;
        // Made first with its folder's sharing (the data folder: the user alone); SQLite gives
        // the -wal and -shm files the same mode.
        if (!kv::preparaSegunCarpeta(path)) {
            error = QStringLiteral("No se pudo crear el archivo ") + path
                    + QStringLiteral(": revise que la carpeta exista y que pueda escribir en ella.");
            return false;
        }
        bool ok = false;
        {
            nConnection c;
            if (!c.openSqlite(path)) error = QStringLiteral("No se pudo crear el archivo ") + path + QStringLiteral(": ") + dbText(c);
            else ok = llenar(c, d, adminName, adminPassword, error);
            c.close();
        }
        if (!ok) QFile::remove(path);
        return ok;
    }
    // The name becomes an identifier: accept only plain ones.
    if (!QRegularExpression(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$")).match(d.baseDatos).hasMatch()) {
        error = QStringLiteral("El nombre de la base de datos solo puede tener letras minúsculas, números y guiones bajos.");
        return false;
    }
    QString host;
    int port = 5432;
    nAdo::SplitServer(d.ubicacion, host, port);
    if (host.isEmpty()) host = QStringLiteral("localhost");
    nConnection admin;
    if (!admin.openPostgres(host, port, QStringLiteral("postgres"), d.usuario, d.clave)) {
        error = QStringLiteral("No se pudo conectar con el servidor ") + host + QStringLiteral(": ") + dbText(admin);
        return false;
    }
    if (admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {d.baseDatos}).isValid()) {
        admin.close();
        nConnection c;
        if (!c.openPostgres(host, port, d.baseDatos, d.usuario, d.clave)) {
            error = QStringLiteral("No se pudo abrir la base de datos ") + d.baseDatos + QStringLiteral(": ") + dbText(c);
            return false;
        }
        switch (contenido(c)) {
        case Contenido::Empresa:
            if (existente) *existente = true;
            return true;
        case Contenido::Otra:
            error = QStringLiteral("La base de datos ") + d.baseDatos
                    + QStringLiteral(" del servidor no es de una empresa: no tiene registro de instalación y ya tiene tablas. "
                                     "Elija otra base de datos.");
            return false;
        case Contenido::Vacia:
            if (kv::modoLeerRelojes()) {
                error = QStringLiteral("La base de datos ") + d.baseDatos + QStringLiteral(" del servidor está vacía: no tiene empresa.")
                        + soloExistente();
                return false;
            }
            break;
        }
        // An empty database the server's administrator made for the company: filled whole or
        // left empty.
        if (faltaAdministrador(adminName, adminPassword, error)) return false;
        const bool ok = kv::inTransaction(c, [&] { return llenar(c, d, adminName, adminPassword, error); });
        if (ok) kv::maintenance::preparaRolConsola(c, d.clave);
        else if (error.isEmpty()) error = QStringLiteral("No se pudo escribir la empresa en la base de datos ") + d.baseDatos + QStringLiteral(": ") + dbText(c);
        return ok;
    }
    if (kv::modoLeerRelojes()) {
        error = QStringLiteral("La base de datos ") + d.baseDatos + QStringLiteral(" no existe en el servidor ") + host + QLatin1Char('.')
                + soloExistente();
        return false;
    }
    if (faltaAdministrador(adminName, adminPassword, error)) return false;
    if (admin.execute(QStringLiteral("CREATE DATABASE \"") + d.baseDatos + QLatin1Char('"')) < 0) {
        error = QStringLiteral("No se pudo crear la base de datos ") + d.baseDatos + QStringLiteral(": ") + dbText(admin);
        return false;
    }
    bool ok = false;
    {
        nConnection c;
        if (!c.openPostgres(host, port, d.baseDatos, d.usuario, d.clave))
            error = QStringLiteral("No se pudo abrir la base de datos nueva: ") + dbText(c);
        else ok = llenar(c, d, adminName, adminPassword, error);
        // The SQL console's own server user, made now through an administrator's connection
        // (asked for when the company's user may not create roles); without one the console
        // asks again on its first use.
        if (ok) kv::maintenance::preparaRolConsola(c, d.clave);
        c.close();
    }
    if (!ok) admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"") + d.baseDatos + QLatin1Char('"'));
    return ok;
}

bool AgregarEmpresa(clsIni& menu, Datos& d, const QString& adminName, const QString& adminPassword, QString& error, bool* existente)
{
    if (existente) *existente = false;
    if (menu.Count() >= clsIni::kMaxEmpresas) {
        error = QStringLiteral("El menú de empresas ya tiene el máximo de 99 empresas.");
        return false;
    }
    if (menu.Find(d.nombre)) {
        error = QStringLiteral("Ya existe una empresa con el nombre ") + d.nombre.trimmed() + QLatin1Char('.');
        return false;
    }
    resolver(d);
    if (const int i = enElMenu(menu, d)) {
        error = QStringLiteral("Esa base de datos ya existe en la lista de este equipo como la empresa ") + menu.Data(i, clsIni::Nombre)
                + QLatin1Char('.');
        return false;
    }
    if (!CrearBase(d, adminName, adminPassword, error, existente)) return false;
    const int i = menu.Add(d.nombre, d.grupo, d.servidor, d.ubicacion, d.baseDatos, d.usuario, d.clave);
    if (!i || !menu.SaveFile()) {
        error = menu.error().isEmpty() ? QStringLiteral("No se pudo agregar la empresa al menú.") : menu.error();
        if (i) menu.Delete(i);
        return false;
    }
    return true;
}

void Configurar(nAdo& ado, const clsIni& menu, int index)
{
    const int kind = menu.Data(index, clsIni::Servidor).toInt();
    ado.setAdoCnProvider(kind == 1 ? adoJet : adoSQL);
    ado.setAdoJetDatabase(menu.Data(index, clsIni::BaseDatos));
    ado.setAdoSqlServer(menu.Data(index, clsIni::Ubicacion));
    ado.setAdoSqlDatabase(menu.Data(index, clsIni::BaseDatos));
    ado.setAdoCnUsuario(menu.Data(index, clsIni::Usuario));
    ado.setAdoCnPassword(menu.Data(index, clsIni::Clave));
}

bool Conectar(nAdo& ado, int intentos, int segundos, const Espera& esperar, QString& error)
{
    // A backup, restore or repair stopped part-way is rolled back or finished before the company
    // opens, and the user is told what was found.
    QStringList sobrantes = kv::maintenance::AsientaAntesDeAbrir(ado);
    for (int i = 0; i < qMax(1, intentos); ++i) {
        if (ado.Connect(false) == 0) {
            kv::setCompanyConnection(&ado.connection());
            // Other programs see this one holds the company file (a station signs nobody in).
            if (ado.AdoCnProvider() == adoJet) kv::anunciaPresencia(ado.AdoJetDatabase(), kv::quienSoy());
            sobrantes << kv::maintenance::AsientaAlAbrir(ado.connection());
            // Payroll companies' settings an earlier version kept where the pre-payroll never read them.
            sobrantes << kv::maintenance::AsientaAjustesEmpresasNomina(ado.connection());
            // Selections an earlier version stored and read loosely keep the numbers they held.
            sobrantes << kv::maintenance::AsientaSelecciones(ado.connection());
            kv::maintenance::AvisaSobrantes(sobrantes, kTituloEmpresas);
            error.clear();
            return true;
        }
        error = ado.ErrorDescription;
        if (i + 1 >= intentos || !esperar || !esperar(segundos, error)) break;
    }
    return false;
}

void Desconectar(nAdo& ado)
{
    if (kv::hasCompanyConnection() && &kv::cnn() == &ado.connection()) kv::setCompanyConnection(nullptr);
    ado.Disconnect();
    kv::retiraPresencia();
    Insta::Limpiar();
}

void setTiempoEconomico(std::function<void()> grant)
{
    g_tiempoEconomico = std::move(grant);
}

bool TiempoEconomicoDelDia(const QDate& hoy)
{
    if (!ConfigEmpresa().USARTEC) return false;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QDate ultima = QDate::fromString(RutinasAsistencia::RegisterGet(QStringLiteral("TECOULT")).trimmed(), formato);
    if (ultima.isValid() && ultima >= hoy) return false;
    // The date goes first: a grant that fails half-way is not run again the same day.
    if (!RutinasAsistencia::RegisterPut(QStringLiteral("TECOULT"), hoy.toString(formato))) return false;
    if (g_tiempoEconomico) g_tiempoEconomico();
    return true;
}

void setReparacion(std::function<void()> repair)
{
    g_reparacion = std::move(repair);
}

bool RevisarInstalacion()
{
    if (!Insta::Leer() || Insta::CIANOM.trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("La base de datos no tiene el nombre de la empresa en su registro de instalación. "
                                  "No es posible iniciar la sesión."),
                   kv::vbCritical, kTituloEmpresas);
        return false;
    }
    if (std::fabs(Insta::VERSION - Insta::VersionPrograma) > 1e-6) {
        const QString prompt = QStringLiteral("La versión de la base de datos (") + QString::number(Insta::VERSION, 'f', 3)
                               + QStringLiteral(") no corresponde a la del programa (")
                               + QString::number(Insta::VersionPrograma, 'f', 3)
                               + QStringLiteral("). ¿Desea reparar la base de datos ahora?");
        if (kv::MsgBox(prompt, kv::vbYesNo | kv::vbQuestion, kTituloEmpresas) == kv::vbYes) {
            if (g_reparacion) g_reparacion();
            else
                kv::MsgBox(QStringLiteral("La reparación de la base de datos todavía no está disponible en este programa."),
                           kv::vbInformation, kTituloEmpresas);
        }
    }
    return true;
}

bool ActualizarEsquema()
{
    Arranque::Registrar();
    nConnection& c = kv::cnn();
    auto& cat = kv::schema::catalogue();
    if (!cat.createAll(c)) return false;
    if (cat.addMissingColumns(c) < 0) return false;
    // Clocks added before the outside-database column existed get an empty text, not Null.
    if (cat.find(QStringLiteral("RELOJES")) && cat.find(QStringLiteral("RELOJES"))->find(QStringLiteral("Rel_SQLData"))
        && cat.tableExists(c, QStringLiteral("RELOJES")))
        c.execute(QStringLiteral("UPDATE RELOJES SET Rel_SQLData = '' WHERE Rel_SQLData IS NULL"));
    return true;
}

QList<QPair<int, QString>> Usuarios()
{
    QList<QPair<int, QString>> out;
    nRecordset rs = kv::cnn().open(QStringLiteral("SELECT USUARIO_ID, NOMBRE FROM [USUARIOS DERECHOS] ORDER BY USUARIO_ID"));
    if (!rs.ok()) {
        ManejaError(QStringLiteral("Empresas"), QStringLiteral("Usuarios"), QString(), true);
        return out;
    }
    for (; !rs.eof(); rs.moveNext())
        out.append({int(rs.toLong(QStringLiteral("USUARIO_ID"))), rs.text(QStringLiteral("NOMBRE")).trimmed()});
    return out;
}

namespace {
std::function<QDateTime()> g_reloj;

QDateTime ahora()
{
    return g_reloj ? g_reloj() : QDateTime::currentDateTime();
}

QString estacion()
{
    const QString name = Usuario().ComputerName.isEmpty() ? QSysInfo::machineHostName() : Usuario().ComputerName;
    return name.left(64);
}

// The failures in a row of the user at this workstation and when the last one was.
long fallos(int userId, QDateTime* ultimo)
{
    nRecordset rs = kv::cnn().open(QStringLiteral("SELECT INTENTOS, ULTIMO FROM [USUARIOS INTENTOS] WHERE USUARIO_ID = ? AND COMPUTER_ID = ?"),
                                   {userId, estacion()});
    if (!rs.ok() || rs.eof()) return 0;
    if (ultimo) *ultimo = rs.toDateTime(QStringLiteral("ULTIMO"));
    return long(rs.toLong(QStringLiteral("INTENTOS")));
}

void contarFallo(int userId)
{
    // A database from before the count gets its table here: the login adds the other missing
    // tables only once a password was right.
    Arranque::Registrar();
    const auto& cat = kv::schema::catalogue();
    const kv::schema::Table* t = cat.find(QStringLiteral("USUARIOS INTENTOS"));
    if (t && !cat.tableExists(kv::cnn(), t->name))
        for (const QString& sql : cat.createStatements(*t, kv::cnn().provider())) kv::cnn().execute(sql);
    const long n = kv::cnn().execute(QStringLiteral("UPDATE [USUARIOS INTENTOS] SET INTENTOS = INTENTOS + 1, ULTIMO = ? "
                                                    "WHERE USUARIO_ID = ? AND COMPUTER_ID = ?"),
                                     {ahora(), userId, estacion()});
    if (n == 0)
        kv::cnn().execute(QStringLiteral("INSERT INTO [USUARIOS INTENTOS] (USUARIO_ID, COMPUTER_ID, INTENTOS, ULTIMO) VALUES (?, ?, 1, ?)"),
                          {userId, estacion(), ahora()});
}
} // namespace

void setRelojSesion(std::function<QDateTime()> reloj)
{
    g_reloj = std::move(reloj);
}

int EsperaTrasFallos(long n)
{
    if (n < 3) return 0;
    return n >= 9 ? 300 : 5 << (n - 3);
}

int EsperaSesion(int userId)
{
    QDateTime ultimo;
    const int espera = EsperaTrasFallos(fallos(userId, &ultimo));
    if (espera == 0 || !ultimo.isValid()) return 0;
    const QDateTime ya = ahora();
    const qint64 pasados = ultimo.secsTo(ya);
    if (pasados < 0) {
        // The clock was set back behind the last failure: the whole wait runs from now, by the
        // clock as it is now (neither skipped, nor stretched by how far it went back).
        kv::cnn().execute(QStringLiteral("UPDATE [USUARIOS INTENTOS] SET ULTIMO = ? WHERE USUARIO_ID = ? AND COMPUTER_ID = ?"),
                          {ya, userId, estacion()});
        return espera;
    }
    return pasados >= espera ? 0 : int(espera - pasados);
}

Resultado IniciarSesion(int userId, const QString& password, int* segundosEspera)
{
    if (segundosEspera) *segundosEspera = 0;
    if (userId <= 0) return Resultado::SinUsuario;
    if (const int espera = EsperaSesion(userId); espera > 0) {
        if (segundosEspera) *segundosEspera = espera;
        return Resultado::Espera;
    }
    if (!tUsuarios::VerificaClave(userId, password)) {
        const QVariant exists = kv::cnn().scalar(QStringLiteral("SELECT USUARIO_ID FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = ?"), {userId});
        if (!exists.isValid()) return Resultado::SinUsuario;
        contarFallo(userId);
        return Resultado::ClaveIncorrecta;
    }
    kv::cnn().execute(QStringLiteral("DELETE FROM [USUARIOS INTENTOS] WHERE USUARIO_ID = ? AND COMPUTER_ID = ?"), {userId, estacion()});
    // The login brings an older database up to the program's tables and columns.
    if (!ActualizarEsquema()) return Resultado::Error;
    if (!Usuario().USUARIO_OPEN(userId)) return Resultado::Error;
    // A filter of rights that cannot be read grants nothing: the user is told which, by name.
    if (const QString ilegible = Usuario().filtroIlegible(); !ilegible.isEmpty())
        kv::MsgBox(ilegible, kv::vbExclamation, kTituloEmpresas);
    // Hashes made with weaker settings are renewed while the password is at hand.
    if (Secrets::needsRehash(kv::cnn().scalar(QStringLiteral("SELECT pass FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = ?"), {userId}).toString()))
        tUsuarios::GuardaClave(userId, password);
    tAuditoria::AuditoriaOpen(userId);
    return Resultado::Ok;
}

void CerrarSesion()
{
    if (!Usuario().abierto()) return;
    Usuario().Update();
    Usuario().USUARIO_CLOSE();
    tAuditoria::AuditoriaClose();
}

} // namespace Empresas
