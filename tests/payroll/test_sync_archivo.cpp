// The payroll export file: real gzip files of sections, read into the company tables.
#include "SyncFixture.h"

#include "core/Gzip.h"
#include "core/RutinasAsistencia.h"
#include "payroll/sync/ImportaArchivo.h"

#include <QFile>
#include <QTemporaryDir>

using kv::payroll::EscritorTablas;
using kv::payroll::ImportaArchivo;
using Fin = kv::payroll::ImportaArchivo::Fin;

// Fixture for the import tests: archivo() writes an export file into a temporary directory and
// importa() runs a fresh importer over it, leaving the per-section counts in secciones for the
// test to check after the importer is gone.
class ArchivoSyncTest : public kvtest::SyncTest {
protected:
    // Writes the lines (after a header line) as a gzip export file.
    QString archivo(const QStringList& lineas, bool comprimir = true)
    {
        // The title line goes first and CRLF only joins lines, so the last row ends at the end of
        // the file with no line break after it.
        const QByteArray texto = (QStringList{QStringLiteral("Paylorn exportación 2.0")} + lineas).join(QStringLiteral("\r\n")).toUtf8();
        // The counter gives every file its own name, so a test that loops over cases never
        // overwrites an earlier file.
        const QString ruta = m_dir.filePath(QStringLiteral("nomina%1.ASA").arg(++m_n));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(comprimir ? kv::gzip::compress(texto) : texto);
        // Leaving the function destroys f, which flushes and closes the file before the caller
        // imports it.
        return ruta;
    }
    // Passes the importer itself to the callback so that a test can set cancelar halfway through a
    // run. The result is copied out because imp is local, and each call replaces the previous
    // secciones.
    Fin importa(const QString& ruta, std::function<void(ImportaArchivo&, int, int)> alAvanzar = {})
    {
        EscritorTablas e;
        ImportaArchivo imp(e);
        if (alAvanzar) imp.avance = [&](int f, int t) { alAvanzar(imp, f, t); };
        const Fin fin = imp.IMPORTAR(ruta);
        secciones = imp.secciones();
        return fin;
    }
    QList<ImportaArchivo::Seccion> secciones;
    QTemporaryDir m_dir;
    int m_n = 0;
};

TEST(SeccionArchivo, Encabezados)
{
    // The name runs to the first closing bracket and the count is whatever digits lead the rest: "
    // 12abc" gives 12, while "[A]B]3" leaves "B]3", which starts with no digit and gives 0.
    // Without an opening bracket the line is not a header.
    const struct {
        const char* linea;
        bool esSeccion;
        const char* nombre;
        long filas;
    } casos[] = {
        {"[CATALOGO PUESTOS]37", true, "[CATALOGO PUESTOS]", 37},
        {"[CATALOGO PUESTOS]  12abc", true, "[CATALOGO PUESTOS]", 12},
        {"[CATALOGO PUESTOS]", true, "[CATALOGO PUESTOS]", 0},
        {"[A]B]3", true, "[A]", 0},
        {"CATALOGO PUESTOS]3", false, "", 0},
        {"1|UNO", false, "", 0},
    };
    for (const auto& c : casos) {
        QString nombre;
        // Starts at -1 so that an expected 0 proves the function stored a count.
        long filas = -1;
        EXPECT_EQ(kv::payroll::leeEncabezadoSeccion(QString::fromLatin1(c.linea), nombre, filas), c.esSeccion) << c.linea;
        if (!c.esSeccion) continue;
        EXPECT_EQ(nombre, QString::fromLatin1(c.nombre)) << c.linea;
        EXPECT_EQ(filas, c.filas) << c.linea;
    }
}

TEST_P(ArchivoSyncTest, RutaVaciaYSoloEncabezado)
{
    EXPECT_EQ(importa(QStringLiteral("  ")), Fin::SinRuta);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Debe de especificar la ruta del archivo.")});
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("IMP_NOMI")).trimmed(), QString());
    // Drops the message of the blank path, so the check below sees only what the second run shows.
    boxes().clear();
    const QString ruta = archivo({});
    EXPECT_EQ(importa(ruta), Fin::SoloEncabezado);
    EXPECT_TRUE(boxes().prompts().isEmpty());
    // The path is remembered even though the file held nothing to import; the blank path above
    // left the entry empty.
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("IMP_NOMI")), ruta);
}

// Periods first (a section without a merge): read whole; lower-case positions empty the table;
// an unknown section is skipped with no counts.
TEST_P(ArchivoSyncTest, SeccionesCompletas)
{
    // This old row must disappear: if the section did not empty the table first, the count below
    // would be 3 instead of 2.
    exec(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC) VALUES (9, 'VIEJO')"));
    const QString ruta = archivo({QStringLiteral("[CATALOGO PERIODOS]2"), QStringLiteral("1|1|07/01/2020|01/01/2020|1|ENE|S1"),
                                  QStringLiteral("2|1|14/01/2020|08/01/2020|1|ENE|S2"), QStringLiteral("[catalogo puestos]2"),
                                  QStringLiteral("1|AYUDANTE"), QStringLiteral("2|OPERADOR ÑANDÚ"), QStringLiteral("[OTRA COSA]1"),
                                  QStringLiteral("x|y"), QStringLiteral("[VACACIONES SALDOS]1"), QStringLiteral("5|1.5|300")});
    EXPECT_EQ(importa(ruta), Fin::Finalizada);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Importación finalizada.")});
    EXPECT_EQ(contar(QStringLiteral("CATALOGO PERIODOS")), 2);
    EXPECT_EQ(contar(QStringLiteral("CATALOGO PUESTOS")), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT ISHDESC FROM [CATALOGO PUESTOS] WHERE CVEID = 2")).toString(), QStringLiteral("OPERADOR ÑANDÚ"));
    // The unknown section still takes its place in the list, at index 2, between positions and
    // vacation balances.
    ASSERT_EQ(secciones.size(), 4);
    EXPECT_EQ(secciones[1].insertados, 2);
    EXPECT_EQ(secciones[2].nombre, QStringLiteral("[OTRA COSA]"));
    EXPECT_EQ(secciones[2].insertados + secciones[2].actualizados, 0);
    EXPECT_EQ(contar(QStringLiteral("Vacaciones Saldos")), 1);
    // Periods and positions both bring two rows, yet exactly one audit row with these values is
    // expected.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = 17 AND INFO1 = 2 AND INFO2 = 0")).toInt(), 1);
}

// A bad header ends the run as a failure, not as a finished import; earlier sections stay.
TEST_P(ArchivoSyncTest, ArchivoCorrupto)
{
    // In the first two cases the positions section is complete before the fault, so its row
    // remains. The uncompressed file fails before any row is read, hence 0.
    const struct {
        const char* caso;
        std::vector<const char*> lineas;
        bool comprimido;
        long puestos;
    } casos[] = {
        {"encabezado sin corchete", {"[CATALOGO PUESTOS]1", "1|UNO", "CATALOGO NOMINAS]1", "1"}, true, 1},
        {"configuración con dos filas", {"[CATALOGO PUESTOS]1", "1|UNO", "[CONFIGURACION DE EMPRESA]2", "a|b|c|d|e|f|g", "x|y"}, true, 1},
        {"no es gzip", {"[CATALOGO PUESTOS]1", "1|UNO"}, false, 0},
    };
    for (const auto& c : casos) {
        // The cases share one table; without this, the row kept by one case would be counted in
        // the next.
        exec(QStringLiteral("DELETE FROM [CATALOGO PUESTOS]"));
        boxes().clear();
        QStringList lineas;
        for (const char* l : c.lineas) lineas << QString::fromUtf8(l);
        EXPECT_EQ(importa(archivo(lineas, c.comprimido)), Fin::Corrupta) << c.caso;
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("El archivo de importación está corrupto.")}) << c.caso;
        EXPECT_EQ(contar(QStringLiteral("CATALOGO PUESTOS")), c.puestos) << c.caso;
    }
}

// A file that inflates past the limit, or into a line no export has, is refused whole before a
// row is written; it is read as a stream, so what it claims never sits in memory.
TEST_P(ArchivoSyncTest, ArchivoQueSeInflaDeMas)
{
    // A valid beginning with one importable position, so a count of 0 afterwards shows that the
    // refusal came before any write.
    const QByteArray inicio = kv::gzip::compress("Paylorn exportaci\xc3\xb3n 2.0\r\n[CATALOGO PUESTOS]1\r\n1|UNO\r\n");
    // Each case trips one limit only. 6 << 20 is 6291456 newlines, over the 4194304 allowed but
    // with no long line; 2 << 20 is 2097152 letters, within the total but all on a single line.
    const struct {
        const char* caso;
        char relleno;
        qsizetype bytes;
        const char* mensaje;
    } casos[] = {
        {"más de lo permitido", '\n', 6 << 20, "El archivo de importación descomprimido excede 4 MB; ninguna exportación de nómina llega a ese tamaño."},
        {"una línea sin fin", 'A', 2 << 20, "El archivo de importación está corrupto."},
    };
    for (const auto& c : casos) {
        boxes().clear();
        const QString ruta = m_dir.filePath(QStringLiteral("bomba%1.ASA").arg(++m_n));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Concatenated members, as gzip joins them: a few KB that inflate to megabytes.
        f.write(inicio + kv::gzip::compress(QByteArray(c.bytes, c.relleno), 9));
        // f stays in scope during the import, so it has to be closed here for all its bytes to be
        // on disk.
        f.close();
        // Under 65536 bytes on disk, so the refusal can only come from the inflated content.
        ASSERT_LT(f.size(), 64 << 10) << c.caso;
        EscritorTablas e;
        ImportaArchivo imp(e);
        // The limit has to be set before IMPORTAR, which is why this test builds its own importer
        // instead of calling importa().
        imp.maximo = 4 << 20;
        EXPECT_EQ(imp.IMPORTAR(ruta), Fin::Corrupta) << c.caso;
        EXPECT_EQ(boxes().prompts(), QStringList{QString::fromUtf8(c.mensaje)}) << c.caso;
        EXPECT_EQ(contar(QStringLiteral("CATALOGO PUESTOS")), 0) << c.caso;
    }
}

// Cancel during a section: that section is rolled back, the one before stays.
TEST_P(ArchivoSyncTest, CancelarDeshaceLaSeccion)
{
    const QString ruta = archivo({QStringLiteral("[CATALOGO AGRUPADORES]1"), QStringLiteral("1|NORTE"),
                                  QStringLiteral("[CATALOGO PUESTOS]3"), QStringLiteral("1|UNO"), QStringLiteral("2|DOS"),
                                  QStringLiteral("3|TRES")});
    // Only the positions section has a total of 3, so the groups section passes untouched and the
    // cancel comes at the second of three rows.
    EXPECT_EQ(importa(ruta, [](ImportaArchivo& imp, int f, int t) { if (t == 3 && f == 2) imp.cancelar = true; }), Fin::Cancelada);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Importación cancelada.")});
    EXPECT_EQ(contar(QStringLiteral("CATALOGO AGRUPADORES")), 1);
    EXPECT_EQ(contar(QStringLiteral("CATALOGO PUESTOS")), 0);
    ASSERT_EQ(secciones.size(), 2);
    // The count tells how many rows were inserted before the rollback, not how many remain in the
    // table.
    EXPECT_EQ(secciones[1].insertados, 2);
}

// TEST_P bodies run only once their suite is instantiated with parameters; the plain TEST above
// does not depend on this.
KV_DB_TEST_SUITE(ArchivoSyncTest);
