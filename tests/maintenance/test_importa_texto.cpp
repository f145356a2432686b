// Tables to comma-separated text and back: line splitting, date reading, storing by type, the
// three actions, stops that leave the table as it was, and the generator's whole company
// exported and imported back with equal counts and checksums.
#include "bench/generator/GeneradorEmpresa.h"
#include "common/TestDb.h"
#include "CatalogoCompleto.h"
#include "core/Windows1252.h"
#include "maintenance/ImportaTexto.h"
#include "maintenance/MotorBases.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace pruebas_importa_texto {
using namespace kv::maintenance;
using kvtest::Engine;

const QString kPuestos = QStringLiteral("CATALOGO PUESTOS");
const QString kAud = QStringLiteral("MOVIMIENTOS AUDITORIA");
const QString kCancelada = QStringLiteral("Importación cancelada.");
const QString kExito = QStringLiteral("La importación finalizó exitosamente.");

void escribeArchivo(const QString& ruta, const QStringList& lineas)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& l : lineas) f.write(kv::aWindows1252(l) + "\r\n");
}

// ---- Line splitting and dates: no database.

TEST(DesglosaCsv, SplitsAsTheFilesAreWritten)
{
    struct Caso {
        const char* linea;
        QStringList campos;
        bool errorComillas;
    };
    const Caso casos[] = {
        {"plano,\"con, coma\",,ultimo", {"plano", "con, coma", "", "ultimo"}, false},
        {"a,b,", {"a", "b"}, false},                         // a trailing comma adds nothing
        {"a,,", {"a", ""}, false},                           // two commas in a row give an empty field
        {"  7 ,\"x\" ", {"7 ", "x"}, false},                 // the rest after a comma is trimmed
        {"\"di \"\"hola\"\"\",2", {"di \"hola\"", "2"}, false}, // a pair of quotes is one
        {"1,\"abierta", {"1", "abierta"}, true},            // never closed: the rest after the quote
        {"\"", {""}, true},
        {"", {}, false},
    };
    for (const Caso& c : casos) {
        kvtest::MsgBoxRecorder cajas;
        EXPECT_EQ(DesglosaCsv(QString::fromUtf8(c.linea)), c.campos) << c.linea;
        EXPECT_EQ(cajas.prompts().contains(QStringLiteral("Error en la separación con comillas.")), c.errorComillas) << c.linea;
    }
}

TEST(ConvFec, ReadsDayMonthAndYearForms)
{
    struct Caso {
        const char* texto;
        QDate fecha;
        bool invalida;
    };
    const Caso casos[] = {
        {"31/12/2023", QDate(2023, 12, 31), false}, {"31122023", QDate(2023, 12, 31), false},
        {"1/2/23", QDate(2023, 2, 1), false},       {"1/2/2023", QDate(2023, 2, 1), false},
        {"05/06/99", QDate(1999, 6, 5), false},     {"05/06/29", QDate(2029, 6, 5), false},
        {"31/02/2023", QDate(2023, 3, 3), true},    {"00/01/2024", QDate(2023, 12, 31), true},
        {"1/2/3", fechaCero(), false},              {"", fechaCero(), false},
        {"31/12/20231", fechaCero(), false},        {"31/12/2", fechaCero(), false},
    };
    nConnection sinBase;
    for (const Caso& c : casos) {
        kvtest::MsgBoxRecorder cajas;
        ImportaTexto imp(sinBase);
        EXPECT_EQ(imp.ConvFec(QString::fromUtf8(c.texto)), c.fecha) << c.texto;
        EXPECT_EQ(imp.fechaInvalida(), c.invalida) << c.texto;
        EXPECT_TRUE(cajas.prompts().isEmpty()) << c.texto;
    }
}

// A month above 12 asks once per import; the later one rolls over and is flagged. Yes stops.
TEST(ConvFec, AsksOncePerImportAboutAMonthAbove12)
{
    nConnection sinBase;
    for (int respuesta : {kv::vbNo, kv::vbYes}) {
        kvtest::MsgBoxRecorder cajas;
        cajas.queue(respuesta);
        ImportaTexto imp(sinBase);
        EXPECT_EQ(imp.ConvFec(QStringLiteral("31/13/2023")), fechaCero());
        EXPECT_EQ(imp.parar().load(), respuesta == kv::vbYes);
        ASSERT_EQ(cajas.prompts().size(), 1);
        EXPECT_TRUE(cajas.prompts().first().startsWith(QStringLiteral("Importación de fecha. No se pudo manejar la fecha 31/13/2023")));
        EXPECT_TRUE(cajas.prompts().first().endsWith(QStringLiteral("¿DESEA CANCELAR LA IMPORTACIÓN RESTANTE?")));
        EXPECT_EQ(imp.ConvFec(QStringLiteral("15/14/2023")), QDate(2024, 2, 15));
        EXPECT_TRUE(imp.fechaInvalida());
        EXPECT_EQ(cajas.prompts().size(), 1);
        imp.reinicia();
        EXPECT_EQ(imp.ConvFec(QStringLiteral("15/14/2023")), fechaCero()) << "a new import asks again";
        EXPECT_EQ(cajas.prompts().size(), 2);
    }
}

// ---- On both engines.

class ImportaTextoTest : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraCatalogoCompleto(); }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(m_dir.isValid());
    }
    QString ruta(const QString& nombre) const { return m_dir.filePath(nombre); }

    ImportaTexto::Resultado importa(const QString& tabla, const QStringList& lineas, ImportaTexto::Accion accion, bool ignorar = false)
    {
        const QString archivo = ruta(QStringLiteral("entrada.csv"));
        QFile::remove(archivo);
        escribeArchivo(archivo, lineas);
        ImportaTexto imp(cnn());
        ImportaTexto::Opciones op;
        op.tabla = tabla;
        op.archivo = archivo;
        op.accion = accion;
        op.ignorar = ignorar;
        return imp.Importar(op);
    }
    void puestos(std::initializer_list<std::pair<int, const char*>> filas)
    {
        for (const auto& [cve, desc] : filas)
            ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, PTURNOS, IDTURNO) VALUES (?, ?, 'X', 7)"),
                                    {cve, QString::fromUtf8(desc)}),
                      1);
    }
    QStringList filasPuestos()
    {
        QStringList out;
        nRecordset rs = cnn().open(QStringLiteral("SELECT CVEID, ISHDESC, PTURNOS, IDTURNO FROM [CATALOGO PUESTOS] ORDER BY CVEID"));
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3|%4").arg(rs.toLong(QStringLiteral("CVEID"))).arg(rs.text(QStringLiteral("ISHDESC")),
                                                                                          rs.text(QStringLiteral("PTURNOS")))
                       .arg(rs.toLong(QStringLiteral("IDTURNO")));
        return out;
    }
    QTemporaryDir m_dir;
};

// Replace, append and update, with their options.
TEST_P(ImportaTextoTest, ReplaceAppendAndUpdate)
{
    puestos({{1, "Uno"}, {2, "Dos"}});
    const QString enc = QStringLiteral("\"CVEID\",\"ISHDESC\"");

    // Replace answered with Cancel: the table untouched.
    boxes().queue(kv::vbCancel);
    ImportaTexto::Resultado r = importa(kPuestos, {enc, QStringLiteral("5,Cinco")}, ImportaTexto::BorrarAnterior);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(boxes().prompts().last(), kCancelada);
    EXPECT_TRUE(boxes().prompts().first().startsWith(QStringLiteral("Se borrará toda la información que contenga la tabla  'CATALOGO PUESTOS'")));
    EXPECT_EQ(filasPuestos(), (QStringList{"1|Uno|X|7", "2|Dos|X|7"}));

    // Replace: only the file's rows; columns the file lacks get the filling (blank, 0).
    boxes().clear();
    boxes().queue(kv::vbOK);
    r = importa(kPuestos, {QString(), enc, QStringLiteral("3,\"Tres, y más\""), QString(), QStringLiteral("4,")}, ImportaTexto::BorrarAnterior);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(boxes().prompts().last(), kExito);
    EXPECT_EQ(filasPuestos(), (QStringList{"3|Tres, y más| |0", "4| | |0"}));

    // Append: a key already there asks (line numbers count the header as line 1); the option
    // passes over it without asking.
    boxes().clear();
    r = importa(kPuestos, {enc, QStringLiteral("5,Cinco"), QStringLiteral("3,Otra")}, ImportaTexto::AgregarDatos);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.importados, 1);
    ASSERT_EQ(boxes().prompts().size(), 2);
    EXPECT_EQ(boxes().prompts().first(),
              QStringLiteral("Línea 3 No se puede insertar porque crearía un registro duplicado, registro ignorado\r\n3,Otra"));
    boxes().clear();
    r = importa(kPuestos, {enc, QStringLiteral("6,Seis"), QStringLiteral("3,Otra")}, ImportaTexto::AgregarDatos, true);
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(boxes().prompts(), QStringList{kExito});
    EXPECT_EQ(filasPuestos(), (QStringList{"3|Tres, y más| |0", "4| | |0", "5|Cinco| |0", "6|Seis| |0"}));

    // Update: the file's columns change, the others stay; a key not in the table is told and
    // left out, unless new rows are asked for.
    ASSERT_GE(cnn().execute(QStringLiteral("UPDATE [CATALOGO PUESTOS] SET PTURNOS = 'AB', IDTURNO = 9 WHERE CVEID = 5")), 1);
    boxes().clear();
    r = importa(kPuestos, {enc, QStringLiteral("5,Cinco nuevo"), QStringLiteral("8,Ocho")}, ImportaTexto::ActualizarDatos);
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("Registro ignorado. No existe en la tabla.\r\n8,Ocho"));
    boxes().clear();
    r = importa(kPuestos, {enc, QStringLiteral("8,Ocho")}, ImportaTexto::ActualizarDatos, true);
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(filasPuestos(), (QStringList{"3|Tres, y más| |0", "4| | |0", "5|Cinco nuevo|AB|9", "6|Seis| |0", "8|Ocho| |0"}));

    // The update needs the whole key in the header.
    boxes().clear();
    r = importa(kPuestos, {QStringLiteral("ISHDESC"), QStringLiteral("Nada")}, ImportaTexto::ActualizarDatos);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No se cuenta con el campo CVEID necesario para crear la llave primaria: ")});
}

// The employee file by update: the file's columns change; a long text left empty stays empty,
// never a blank or "0" that would read as a fingerprint on file.
TEST_P(ImportaTextoTest, EmployeeUpdateKeepsEmptyLongTextsEmpty)
{
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, FIRD, NCCTO) VALUES (1, 'Antes', 'plantilla', 3)")), 1);
    const ImportaTexto::Resultado r =
        importa(QStringLiteral("CATALOGO EMPLEADOS"), {QStringLiteral("NTRAB,NNOM,FIRD"), QStringLiteral("1,Nuevo,")}, ImportaTexto::ActualizarDatos);
    ASSERT_TRUE(r.ok);
    nRecordset rs = cnn().open(QStringLiteral("SELECT NNOM, FIRD, FIRI, NCCTO FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 1"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("NNOM")), QStringLiteral("Nuevo"));
    EXPECT_FALSE(rs.isNull(QStringLiteral("FIRD")));
    EXPECT_EQ(rs.text(QStringLiteral("FIRD")), QString());
    EXPECT_EQ(rs.text(QStringLiteral("FIRI")), QString());
    EXPECT_EQ(rs.toLong(QStringLiteral("NCCTO")), 3);
}

// The key of an update is bound: a text key holding SQL finds no row and changes nothing.
TEST_P(ImportaTextoTest, UpdateKeyIsBoundNotPasted)
{
    for (const char* cc : {"01", "02"})
        ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES (?, 1, 'Antes')"),
                                {QString::fromLatin1(cc)}),
                  1);
    const QStringList lineas = {QStringLiteral("CCTO_ID,ICDNOM"), QStringLiteral("x' OR '1'='1,Todos"), QStringLiteral("02,Después")};
    const ImportaTexto::Resultado r = importa(QStringLiteral("Catalogo Centros de Costos"), lineas, ImportaTexto::ActualizarDatos);
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT ICDNOM FROM [Catalogo Centros de Costos] WHERE CCTO_ID = '01'")).toString(), QStringLiteral("Antes"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT ICDNOM FROM [Catalogo Centros de Costos] WHERE CCTO_ID = '02'")).toString(),
              QStringLiteral("Después"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [Catalogo Centros de Costos]")).toInt(), 2);
}

// Each column type stores the field its own way.
TEST_P(ImportaTextoTest, StoresEachFieldByItsColumnType)
{
    boxes().queue(kv::vbOK);
    const QStringList lineas = {
        QStringLiteral("Aud_EmpCve,Aud_Fecha,Aud_TipoMov,Aud_Hora,Aud_Importe,Aud_Valido,Aud_FechaProc,Aud_EntSalida,Aud_Valor"),
        QStringLiteral("1,31/12/2023,40000,-7.9,12.345,verdadero,05/03/2024 14:07:09,  E  ,"),
        QStringLiteral("2,31022023,-12.7,3000000000,-0.004,1,,S,\"a, b\""),
        QStringLiteral("3,1/2/23,5,8,abc,F,31/12/2023,,texto"),
    };
    const ImportaTexto::Resultado r = importa(kAud, lineas, ImportaTexto::BorrarAnterior);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.importados, 3);
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Error en fechas 31022023  En el campo Aud_Fecha  Linea:2")))
        << boxes().prompts().join(QLatin1Char('\n')).toStdString();
    nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [MOVIMIENTOS AUDITORIA] ORDER BY Aud_EmpCve"));
    ASSERT_TRUE(rs.ok());
    struct Fila {
        QDate fecha;
        int tipo;
        qint64 hora;
        double importe;
        bool valido;
        QDateTime proc;
        QString entSalida, valor;
    };
    const Fila esperadas[] = {
        {QDate(2023, 12, 31), 0, -7, 12.35, true, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "E", " "},
        {QDate(2023, 3, 3), -12, 0, 0, true, QDateTime(fechaCero(), QTime(0, 0)), "S", "a, b"},
        {QDate(2023, 2, 1), 5, 8, 0, false, QDateTime(QDate(2023, 12, 31), QTime(0, 0)), " ", "texto"},
    };
    for (const Fila& e : esperadas) {
        ASSERT_FALSE(rs.eof());
        const QString fila = QString::number(rs.toLong(QStringLiteral("Aud_EmpCve")));
        EXPECT_EQ(rs.toDate(QStringLiteral("Aud_Fecha")), e.fecha) << fila.toStdString();
        EXPECT_EQ(rs.toLong(QStringLiteral("Aud_TipoMov")), e.tipo) << fila.toStdString();
        EXPECT_EQ(rs.toLong(QStringLiteral("Aud_Hora")), e.hora) << fila.toStdString();
        EXPECT_DOUBLE_EQ(rs.toDouble(QStringLiteral("Aud_Importe")), e.importe) << fila.toStdString();
        EXPECT_EQ(rs.toBool(QStringLiteral("Aud_Valido")), e.valido) << fila.toStdString();
        EXPECT_EQ(rs.toDateTime(QStringLiteral("Aud_FechaProc")), e.proc) << fila.toStdString();
        EXPECT_EQ(rs.text(QStringLiteral("Aud_EntSalida")), e.entSalida) << fila.toStdString();
        EXPECT_EQ(rs.text(QStringLiteral("Aud_Valor")), e.valor) << fila.toStdString();
        rs.moveNext();
    }
}

// The refusals before any row is touched, and a file with too little in it.
TEST_P(ImportaTextoTest, RefusalsAndFilesWithoutData)
{
    puestos({{1, "Uno"}});
    for (ImportaTexto::Accion a : {ImportaTexto::BorrarAnterior, ImportaTexto::AgregarDatos}) {
        boxes().clear();
        const ImportaTexto::Resultado r = importa(QStringLiteral("CATALOGO EMPLEADOS"), {QStringLiteral("NTRAB"), QStringLiteral("1")}, a);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral(
                                         "No se puede hacer este tipo de importación al catálogo de empleados. Solamente Actualizar datos.")});
    }
    for (const QStringList& lineas : {QStringList{}, QStringList{QStringLiteral("CVEID,ISHDESC")}}) {
        boxes().clear();
        const ImportaTexto::Resultado r = importa(kPuestos, lineas, ImportaTexto::AgregarDatos);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No hay datos para importar.")});
    }
    // A header and one blank line: through to the end, nothing stored.
    boxes().clear();
    ImportaTexto::Resultado r = importa(kPuestos, {QStringLiteral("CVEID,ISHDESC"), QString()}, ImportaTexto::AgregarDatos);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(boxes().prompts(), QStringList{kExito});

    // A header column the table lacks: OK imports the rest, Cancel stops.
    boxes().clear();
    r = importa(kPuestos, {QStringLiteral("CVEID,OTRA,ISHDESC"), QStringLiteral("2,x,Dos")}, ImportaTexto::AgregarDatos);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("El campo 'OTRA' no se encuentra en esta tabla. Se ignorará en la importación."));
    boxes().clear();
    boxes().queue(kv::vbCancel);
    r = importa(kPuestos, {QStringLiteral("CVEID,OTRA,ISHDESC"), QStringLiteral("3,x,Tres")}, ImportaTexto::AgregarDatos);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(boxes().prompts().last(), kCancelada);
    EXPECT_EQ(filasPuestos(), (QStringList{"1|Uno|X|7", "2|Dos| |0"}));
}

// A text longer than its column is refused on both engines, the whole import rolled back, with a
// message that names the field and the line; the declared length itself goes in.
TEST_P(ImportaTextoTest, UnTextoMasLargoQueSuCampoSeRechaza)
{
    puestos({{1, "Uno"}});
    const QStringList antes = filasPuestos();
    const QString justo(60, QLatin1Char('a'));
    const QString largo(1024 * 1024, QLatin1Char('b'));
    boxes().clear();
    ImportaTexto::Resultado r = importa(kPuestos, {QStringLiteral("CVEID,ISHDESC"), QStringLiteral("2,") + justo,
                                                   QStringLiteral("3,") + largo}, ImportaTexto::AgregarDatos);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelado);
    ASSERT_EQ(boxes().prompts().size(), 2);
    EXPECT_EQ(boxes().prompts().first(),
              QStringLiteral("El texto de la línea 3 no cabe en el campo ISHDESC: tiene 1048576 caracteres y el campo admite 60."));
    EXPECT_EQ(boxes().prompts().last(), kCancelada);
    EXPECT_EQ(filasPuestos(), antes);

    boxes().clear();
    r = importa(kPuestos, {QStringLiteral("CVEID,ISHDESC"), QStringLiteral("2,") + justo}, ImportaTexto::AgregarDatos);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT ISHDESC FROM [CATALOGO PUESTOS] WHERE CVEID = 2")).toString(), justo);
}

// Every way of stopping part-way leaves the table as it was, a replace included, and says the
// import was cancelled, never that it succeeded.
TEST_P(ImportaTextoTest, StopPartWayLeavesTheTableAsBefore)
{
    puestos({{1, "Uno"}, {2, "Dos"}});
    const QStringList antes = filasPuestos();
    struct Caso {
        const char* nombre;
        QStringList lineas;
        QList<int> respuestas; // after the replace question's OK
    };
    const QString enc = QStringLiteral("CVEID,ISHDESC");
    const Caso casos[] = {
        {"a value read as exponent, Yes to cancel", {enc, "7,Siete", "8,1E+5", "9,Nueve"}, {kv::vbYes}},
        {"Cancel to a duplicate", {enc, "7,Siete", "7,Otra vez", "9,Nueve"}, {kv::vbCancel}},
    };
    for (const Caso& c : casos) {
        boxes().clear();
        boxes().queue(kv::vbOK);
        for (int a : c.respuestas) boxes().queue(a);
        const ImportaTexto::Resultado r = importa(kPuestos, c.lineas, ImportaTexto::BorrarAnterior);
        EXPECT_TRUE(r.cancelado) << c.nombre;
        EXPECT_FALSE(r.ok) << c.nombre;
        EXPECT_EQ(boxes().prompts().last(), kCancelada) << c.nombre;
        EXPECT_FALSE(boxes().prompts().contains(kExito)) << c.nombre;
        EXPECT_EQ(filasPuestos(), antes) << c.nombre;
        EXPECT_EQ(cnn().transactionDepth(), 0) << c.nombre;
    }
    // The stop flag, set while the import runs (the window's "Salir"), in an append.
    const QString archivo = ruta(QStringLiteral("parar.csv"));
    escribeArchivo(archivo, {enc, QStringLiteral("7,Siete"), QStringLiteral("8,Ocho"), QStringLiteral("9,Nueve")});
    ImportaTexto imp(cnn());
    ImportaTexto::Opciones op;
    op.tabla = kPuestos;
    op.archivo = archivo;
    op.accion = ImportaTexto::AgregarDatos;
    op.importados = [&imp](long n) {
        if (n == 2) imp.parar() = true;
    };
    boxes().clear();
    const ImportaTexto::Resultado r = imp.Importar(op);
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(boxes().prompts(), QStringList{kCancelada});
    EXPECT_EQ(filasPuestos(), antes);

    // An error the import has no rule for: Retry runs the row again, Ignore passes over it, Abort
    // stops. A row of key 99 fails in a trigger on either engine.
    if (GetParam() == Engine::Sqlite) {
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TRIGGER falla99 BEFORE INSERT ON [CATALOGO PUESTOS] WHEN NEW.CVEID = 99 "
                                               "BEGIN SELECT abs(-9223372036854775808); END")),
                  0);
    } else {
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE FUNCTION falla99() RETURNS trigger AS $$ BEGIN IF NEW.cveid = 99 THEN "
                                               "RAISE EXCEPTION 'fila rechazada'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")),
                  0);
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TRIGGER falla99 BEFORE INSERT ON [CATALOGO PUESTOS] FOR EACH ROW EXECUTE "
                                               "FUNCTION falla99()")),
                  0);
    }
    const QStringList conFalla = {enc, QStringLiteral("7,Siete"), QStringLiteral("99,Falla"), QStringLiteral("9,Nueve")};
    boxes().clear();
    boxes().queue(kv::vbOK);
    boxes().queue(kv::vbRetry);
    boxes().queue(kv::vbAbort);
    ImportaTexto::Resultado ra = importa(kPuestos, conFalla, ImportaTexto::BorrarAnterior);
    EXPECT_TRUE(ra.cancelado);
    ASSERT_EQ(boxes().prompts().size(), 4);
    EXPECT_TRUE(boxes().prompts().at(1).endsWith(QStringLiteral("\r\nLínea 3\r\n99,Falla"))) << boxes().prompts().at(1).toStdString();
    EXPECT_EQ(boxes().prompts().at(2), boxes().prompts().at(1));
    EXPECT_TRUE(boxes().titles().at(1).startsWith(QStringLiteral("Paylorn ")));
    EXPECT_EQ(boxes().prompts().last(), kCancelada);
    EXPECT_EQ(filasPuestos(), antes);
    boxes().clear();
    boxes().queue(kv::vbOK);
    boxes().queue(kv::vbIgnore);
    ra = importa(kPuestos, conFalla, ImportaTexto::BorrarAnterior);
    EXPECT_TRUE(ra.ok);
    EXPECT_EQ(filasPuestos(), (QStringList{"7|Siete| |0", "9|Nueve| |0"}));

    // Yes to the date question, in a replace of the audit log.
    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov) VALUES (9, ?, 1)"),
                            {QDateTime(QDate(2024, 1, 2), QTime(0, 0))}),
              1);
    boxes().clear();
    boxes().queue(kv::vbOK);
    boxes().queue(kv::vbYes);
    const ImportaTexto::Resultado rf = importa(kAud, {QStringLiteral("Aud_EmpCve,Aud_Fecha,Aud_TipoMov"), QStringLiteral("1,02/01/2024,1"),
                                                      QStringLiteral("2,31/13/2023,1"), QStringLiteral("3,02/01/2024,1")},
                                               ImportaTexto::BorrarAnterior);
    EXPECT_TRUE(rf.cancelado);
    EXPECT_EQ(boxes().prompts().last(), kCancelada);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")).toInt(), 1);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Aud_EmpCve FROM [MOVIMIENTOS AUDITORIA]")).toInt(), 9);
}

// Date question: the later date of the same import is stored rolled over, with the date error.
TEST_P(ImportaTextoTest, MonthAbove12AsksOnceThenRollsOver)
{
    boxes().queue(kv::vbNo);
    const QStringList lineas = {QStringLiteral("Aud_EmpCve,Aud_Fecha,Aud_TipoMov"), QStringLiteral("1,31/13/2023,1"),
                                QStringLiteral("2,15/14/2023,1")};
    const ImportaTexto::Resultado r = importa(kAud, lineas, ImportaTexto::AgregarDatos);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(boxes().prompts().size(), 3);
    EXPECT_EQ(boxes().prompts().at(1), QStringLiteral("Error en fechas 15/14/2023  En el campo Aud_Fecha  Linea:2"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]")).toInt(), 2);
    nRecordset rs = cnn().open(QStringLiteral("SELECT Aud_Fecha FROM [MOVIMIENTOS AUDITORIA] ORDER BY Aud_EmpCve"));
    EXPECT_EQ(rs.toDate(QStringLiteral("Aud_Fecha")), fechaCero());
    rs.moveNext();
    EXPECT_EQ(rs.toDate(QStringLiteral("Aud_Fecha")), QDate(2024, 2, 15));
}

// An audit file exported before the log numbered its rows (no Aud_Cons): rows that meet on
// employee, date-time and type but differ elsewhere are all kept, each with the next free number;
// a row equal in every column stays one. A file that carries Aud_Cons is taken as it says.
TEST_P(ImportaTextoTest, OldAuditFileNumbersRowsThatDiffer)
{
    const QString viejo = QStringLiteral("\"Aud_EmpCve\",\"Aud_Fecha\",\"Aud_TipoMov\",\"Aud_Hora\",\"Aud_Importe\",\"Aud_Usuario\","
                                         "\"Aud_Terminal\",\"Aud_Valido\",\"Aud_FechaProc\",\"Aud_EntSalida\",\"Aud_Valor\"");
    const QString conCons = viejo + QStringLiteral(",\"Aud_Cons\"");
    const QString a = QStringLiteral("7,05/03/2024 08:00:00,1,0,0.1,0,0,Verdadero,,E,uno");
    const QString b = QStringLiteral("7,05/03/2024 08:00:00,1,0,0.1,0,0,Verdadero,,E,dos");
    const QString otro = QStringLiteral("8,05/03/2024 08:00:00,1,0,0.1,0,0,Verdadero,,E,tres");
    struct Caso {
        const char* nombre;
        bool previa; // the table holds 7's row 0 ("previo") before
        QStringList lineas;
        QStringList filas; // employee|Aud_Cons|Aud_Valor
        int duplicados;    // rows told as duplicates
    };
    const Caso casos[] = {
        {"equal rows stay one", false, {viejo, a, a}, {"7|0|uno"}, 1},
        {"rows that differ are numbered", false, {viejo, a, b, otro, a}, {"7|0|uno", "7|1|dos", "8|0|tres"}, 1},
        {"appended after the rows there", true, {viejo, a}, {"7|0|previo", "7|1|uno"}, 0},
        {"a file with Aud_Cons as it says", false, {conCons, a + QStringLiteral(",0"), b + QStringLiteral(",0")}, {"7|0|uno"}, 1},
    };
    for (const Caso& c : casos) {
        ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM [MOVIMIENTOS AUDITORIA]")), 0);
        if (c.previa) {
            ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Valor, Aud_Cons) "
                                                   "VALUES (7, ?, 1, 'previo', 0)"),
                                    {QDateTime(QDate(2024, 3, 5), QTime(8, 0))}),
                      1);
        }
        boxes().clear();
        const ImportaTexto::Resultado r = importa(kAud, c.lineas, ImportaTexto::AgregarDatos);
        EXPECT_TRUE(r.ok) << c.nombre;
        QStringList filas;
        nRecordset rs = cnn().open(QStringLiteral("SELECT Aud_EmpCve, Aud_Cons, Aud_Valor FROM [MOVIMIENTOS AUDITORIA] ORDER BY Aud_EmpCve, Aud_Cons"));
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            filas << QStringLiteral("%1|%2|%3")
                         .arg(rs.toLong(QStringLiteral("Aud_EmpCve")))
                         .arg(rs.toLong(QStringLiteral("Aud_Cons")))
                         .arg(rs.text(QStringLiteral("Aud_Valor")));
        EXPECT_EQ(filas.join(QLatin1Char(' ')).toStdString(), c.filas.join(QLatin1Char(' ')).toStdString()) << c.nombre;
        EXPECT_EQ(r.importados, c.filas.size() - (c.previa ? 1 : 0)) << c.nombre;
        EXPECT_EQ(boxes().prompts().filter(QStringLiteral("crearía un registro duplicado")).size(), c.duplicados) << c.nombre;
    }
}

// The export: quoted names, values by type, Windows-1252 with CR LF; an empty table.
TEST_P(ImportaTextoTest, ExportWritesTheTableByType)
{
    const QString archivo = ruta(QStringLiteral("sub/aud.csv"));
    boxes().queue(kv::vbYes); // create the folder
    ExportaTabla(cnn(), kAud, archivo);
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Sin registros a exportar."));
    ASSERT_TRUE(QFile::exists(archivo));
    EXPECT_EQ(QFileInfo(archivo).size(), 0);

    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS AUDITORIA] (Aud_EmpCve, Aud_Fecha, Aud_TipoMov, Aud_Hora, Aud_Importe, "
                                           "Aud_Valido, Aud_FechaProc, Aud_EntSalida, Aud_Valor) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {7, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 1, QVariant(), 0.1, 1,
                             QDateTime(fechaCero(), QTime(0, 0)), QStringLiteral(" Peña "), QStringLiteral("uno, dos")}),
              1);
    boxes().clear();
    const ResultadoExporta r = ExportaTabla(cnn(), kAud, archivo);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.exportados, 1);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La exportación de datos terminó exitosamente.")});
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(bytes,
              kv::aWindows1252(QStringLiteral("\"Aud_EmpCve\",\"Aud_Fecha\",\"Aud_TipoMov\",\"Aud_Hora\",\"Aud_Importe\",\"Aud_Usuario\","
                                              "\"Aud_Terminal\",\"Aud_Valido\",\"Aud_FechaProc\",\"Aud_EntSalida\",\"Aud_Valor\",\"Aud_Cons\"\r\n"
                                              "7,05/03/2024,1,0,0.1,0,0,Verdadero,,Peña,\"uno, dos\",0\r\n")));
    EXPECT_TRUE(bytes.contains('\xf1')) << "ñ in Windows-1252";

    // Read back into the emptied table: the text with its comma whole.
    boxes().clear();
    boxes().queue(kv::vbOK);
    ImportaTexto imp(cnn());
    ImportaTexto::Opciones op;
    op.tabla = kAud;
    op.archivo = archivo;
    const ImportaTexto::Resultado ri = imp.Importar(op);
    ASSERT_TRUE(ri.ok);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Aud_Valor FROM [MOVIMIENTOS AUDITORIA]")).toString(), QStringLiteral("uno, dos"));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT Aud_EntSalida FROM [MOVIMIENTOS AUDITORIA]")).toString(), QStringLiteral("Peña"));
}

// The generator's company, every table exported and read back (replace; the employee file by
// update with new rows): by the copy engine's counts and checksums, the same as a copy of it made
// before, with the file's rules for texts applied to the copy (trimmed, an empty text one blank, an
// empty long text empty; a NULL is read back as the column's filling, as the copy writes it).
TEST_P(ImportaTextoTest, EveryTableOfTheGeneratedCompanyReadsBackTheSame)
{
    kvbench::Empresa emp;
    emp.empleados = 25;
    emp.inicio = QDate(2024, 3, 1);
    emp.dias = 10;
    ASSERT_TRUE(kvbench::escribeCatalogos(emp));
    ASSERT_TRUE(kvbench::escribePersonal(emp));
    ASSERT_GT(kvbench::colocaChecadas(kvbench::checadas(emp)), 0);

    QStringList tablas;
    for (const QString& t : tablasDe(cnn()))
        if (!t.contains(QLatin1String("locks"), Qt::CaseInsensitive) && sumaTabla(cnn(), t, {}).filas > 0) tablas << t;
    ASSERT_GE(tablas.size(), 10);
    kvtest::TestDb antes(GetParam());
    ASSERT_TRUE(antes.ok());
    QString error;
    ASSERT_TRUE(CreaBdVacia(antes.cnn(), error)) << error.toStdString();
    OpcionesCopia copia;
    copia.tablas = tablas;
    copia.nulosPorDefecto = true;
    const ResultadoCopia rc = copiaTablas(cnn(), antes.cnn(), copia);
    ASSERT_TRUE(rc.ok) << rc.mensaje.toStdString();
    for (const QString& t : tablas) {
        for (const ColumnaTexto& c : columnasDeTabla(antes.cnn(), t)) {
            if (c.tipo != kv::schema::ColType::Text && c.tipo != kv::schema::ColType::Memo) continue;
            const QString vacio = c.tipo == kv::schema::ColType::Text ? QStringLiteral("' '") : QStringLiteral("''");
            ASSERT_GE(antes.cnn().execute(QStringLiteral("UPDATE [%1] SET [%2] = CASE WHEN [%2] IS NULL OR TRIM([%2]) = '' THEN %3 "
                                                             "ELSE TRIM([%2]) END")
                                                  .arg(t, c.nombre, vacio)),
                          0);
        }
    }

    for (const QString& t : tablas) {
        const QString archivo = ruta(t + QStringLiteral(".csv"));
        ASSERT_TRUE(ExportaTabla(cnn(), t, archivo).ok) << t.toStdString();
        ImportaTexto imp(cnn());
        ImportaTexto::Opciones op;
        op.tabla = t;
        op.archivo = archivo;
        if (t.compare(QLatin1String("CATALOGO EMPLEADOS"), Qt::CaseInsensitive) == 0) {
            ASSERT_GE(cnn().execute(QStringLiteral("DELETE FROM [CATALOGO EMPLEADOS]")), 0);
            op.accion = ImportaTexto::ActualizarDatos;
            op.ignorar = true;
        }
        boxes().clear();
        boxes().queue(kv::vbOK);
        const ImportaTexto::Resultado r = imp.Importar(op);
        EXPECT_TRUE(r.ok) << t.toStdString() << ": " << boxes().prompts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(r.importados, sumaTabla(antes.cnn(), t, {}).filas) << t.toStdString();
    }
    const Verificacion v = verifica(antes.cnn(), cnn(), tablas);
    EXPECT_EQ(v.tablas.size(), tablas.size());
    EXPECT_TRUE(v.ok()) << v.diferentes().join(QLatin1Char(',')).toStdString();
}

// A company holding a PRENOMINA INDUSTRIAL table: with the recomputation on, days (IMP over the
// category's daily wage) and units (days over the shift's factor) are worked out per row, two
// decimals; a category not in the catalogue is told and its row keeps the file's values.
TEST_P(ImportaTextoTest, IndustrialPayrollRecomputesDaysFromTheAmount)
{
    ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [PRENOMINA INDUSTRIAL] (CONSE1 INTEGER, CONSE2 INTEGER, EMP INTEGER, "
                                           "IMP DOUBLE PRECISION, CAT INTEGER, TURNO INTEGER, DT DOUBLE PRECISION, UNI DOUBLE PRECISION)")),
              0);
    const QString tabla = QStringLiteral("PRENOMINA INDUSTRIAL");
    const QString enc = QStringLiteral("EMP,IMP,CAT,TURNO,DT,UNI,MH36");
    const QStringList lineas{enc,
                             QStringLiteral("1,1000,7,1,9,9,x"),   // 1000 / 300 = 3.333 days, / 1.5
                             QStringLiteral("2,1000,7,2,9,9,x"),   // shift 2: / 2
                             QStringLiteral("3,1000,7,3,9,9,x"),   // shift 3: / 3
                             QStringLiteral("4,1000,7,5,9,9,x"),   // a shift outside 1 to 3 counts as 1
                             QStringLiteral("5,0,7,1,9,9,x"),      // no amount: nothing recomputed
                             QStringLiteral("6,500,8,1,9,9,x")};   // a category not in the catalogue
    const auto filas = [&] {
        QStringList out;
        nRecordset rs = cnn().open(QStringLiteral("SELECT EMP, DT, UNI FROM [PRENOMINA INDUSTRIAL] ORDER BY EMP"));
        for (; rs.ok() && !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3").arg(rs.toLong(QStringLiteral("EMP"))).arg(rs.toDouble(QStringLiteral("DT"))).arg(rs.toDouble(QStringLiteral("UNI")));
        return out;
    };
    const auto corre = [&](bool recalcular) {
        const QString archivo = ruta(QStringLiteral("industrial.csv"));
        QFile::remove(archivo);
        escribeArchivo(archivo, lineas);
        ImportaTexto imp(cnn());
        ImportaTexto::Opciones op;
        op.tabla = tabla;
        op.archivo = archivo;
        op.accion = ImportaTexto::BorrarAnterior;
        op.recalcular = recalcular;
        boxes().clear();
        // The replace question says OK, wherever it comes among the messages.
        boxes().queue(kv::vbOK);
        boxes().queue(kv::vbOK);
        return imp.Importar(op);
    };

    // No category at all: told once, and the file's values are stored.
    ImportaTexto::Resultado r = corre(true);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("No se encontraron categorías."));
    EXPECT_EQ(filas(), (QStringList{"1 9 9", "2 9 9", "3 9 9", "4 9 9", "5 9 9", "6 9 9"}));

    ASSERT_GE(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, ISHSDO, ISHFAC1, ISHFAC2, ISHFAC3) "
                                           "VALUES (7, 'Tejedor', 300, 1.5, 2, 3)")),
              1);
    r = corre(true);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.importados, 6);
    EXPECT_EQ(filas(), (QStringList{"1 3.33 2.22", "2 3.33 1.67", "3 3.33 1.11", "4 3.33 2.22", "5 9 9", "6 9 9"}));
    EXPECT_EQ(boxes().prompts().count(QStringLiteral("No se encontró la categoría 8")), 1) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes().prompts().last(), kExito);

    // Without the option the file's values stay.
    r = corre(false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(filas(), (QStringList{"1 9 9", "2 9 9", "3 9 9", "4 9 9", "5 9 9", "6 9 9"}));
    EXPECT_FALSE(boxes().prompts().contains(QStringLiteral("No se encontró la categoría 8")));

    // A wage of 0 would divide by nothing: the row keeps the file's values and the user is told.
    ASSERT_GE(cnn().execute(QStringLiteral("UPDATE [CATALOGO PUESTOS] SET ISHSDO = 0")), 1);
    r = corre(true);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(filas(), (QStringList{"1 9 9", "2 9 9", "3 9 9", "4 9 9", "5 9 9", "6 9 9"}));
    EXPECT_TRUE(boxes().prompts().contains(
        QStringLiteral("La categoría 7 no tiene salario diario o factor del turno 1; la línea 2 se importa sin recalcular.")))
        << boxes().prompts().join(QLatin1Char('|')).toStdString();
}

KV_DB_TEST_SUITE(ImportaTextoTest);

} // namespace pruebas_importa_texto
