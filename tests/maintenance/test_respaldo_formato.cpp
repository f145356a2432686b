// The backup file: header bytes, texts, volume names and sizes, and the join the restore makes.
#include "common/TestDb.h"
#include "controls/nConnection.h"
#include "maintenance/RespaldoFormato.h"
#include "maintenance/Sobrantes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

namespace pruebas_respaldo_formato {
using namespace kv::maintenance;

// Builds the header the tests share: fixed date 15 December 2026 06:00, data size 0. The size
// stays 0 here because the volume writer fills that field in. A text that armaEncabezado refuses
// is reported with its error, and the header is still returned, since the fatal ASSERT macros work
// only in functions that return void.
EncabezadoRespaldo encabezado(const QString& empresa, const QString& base, const QString& archivo, qint16 tipo = kTipoSqlite,
                              const QString& registro = QString())
{
    EncabezadoRespaldo e;
    QString error;
    EXPECT_TRUE(armaEncabezado(e, tipo, QDateTime(QDate(2026, 12, 15), QTime(6, 0)), empresa, base, archivo, registro, 0, error))
        << error.toStdString();
    return e;
}

// Gives n repeatable bytes: the seed is fixed, so every run of the tests sees the same data. Two
// calls start with the same sequence, so a shorter array equals the beginning of a longer one and
// the two differ only in length.
QByteArray aleatorios(qint64 n)
{
    // The array starts uninitialized, which is fine only because the loop below sets every byte of
    // it.
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator g(48);
    for (qint64 i = 0; i < n; ++i) b[i] = char(g.generate() & 0xFF);
    return b;
}

// Writes a whole file and checks that every byte was taken. It returns void because ASSERT needs
// that; a failed ASSERT leaves this function only, and the calling test goes on.
void escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(datos), datos.size());
}

// Returns the file's bytes, or an empty array when it can't be opened, so a missing file and an
// empty one look the same to the caller.
QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A fixed drive, or a removable one whose free space is read from a list (the last value stays).
class DiscosDePrueba : public IDiscos {
public:
    bool esRemovible = false;
    QList<qint64> espacios;
    int lecturas = 0;
    bool removible(const QString&) override { return esRemovible; }
    qint64 libre(const QString&) override
    {
        ++lecturas;
        // Values are used up one per call while more than one is left. With {100000, 10, 200000}
        // the calls give 100000, 10, 200000, and then 200000 again. An empty list gives -1.
        return espacios.size() > 1 ? espacios.takeFirst() : espacios.value(0, -1);
    }
};

// Pins the layout by offset, so a field that moves or changes width fails here. The same bytes are
// then read back, and at the end altered to use length fields this writer leaves at zero.
TEST(RespaldoFormato, EncabezadoByteAByte)
{
    const EncabezadoRespaldo e = encabezado(QStringLiteral("Peña y Cía"), QStringLiteral("/datos/emp.db"), QStringLiteral("semana 50"),
                                            kTipoPostgres, QStringLiteral("KVREG 1"));
    QByteArray b = e.bytes();
    // 76 fixed bytes, then the texts one after another with no separator: company 10, database 13,
    // file 9, record 7. That is 39 bytes of text and 115 in all.
    ASSERT_EQ(b.size(), 76 + 10 + 13 + 9 + 7);
    EXPECT_EQ(b.left(7), QByteArray("KRONVAL"));
    EXPECT_EQ(qFromLittleEndian<qint16>(b.constData() + 7), 300);
    // The date is a count of days from 30 December 1899 with the time as a fraction: 6 of 24 hours
    // gives the .25.
    EXPECT_DOUBLE_EQ(qFromLittleEndian<double>(b.constData() + 9), 46371.25);
    // Company, database and file name have one byte each for their length, which is why a text of
    // 256 characters is refused in a later test.
    EXPECT_EQ(quint8(b[17]), 10);
    EXPECT_EQ(quint8(b[18]), 13);
    EXPECT_EQ(quint8(b[19]), 9);
    for (int i = 20; i < 38; ++i) EXPECT_EQ(b[i], '\0') << i;
    // This length takes two bytes, unlike the three above, so the record isn't held to 255
    // characters.
    EXPECT_EQ(qFromLittleEndian<qint16>(b.constData() + 38), 7); // the record, one more text
    for (int i = 40; i < 60; ++i) EXPECT_EQ(b[i], '\0') << i;
    EXPECT_EQ(quint8(b[60]), 0xFF);
    EXPECT_EQ(quint8(b[61]), 0xFF);
    EXPECT_EQ(b.mid(62, 2), QByteArray(2, '\0'));
    EXPECT_EQ(b.mid(68, 8), QByteArray(8, '\0'));
    // The literal is split after each escape because the letter a is also a hex digit: written
    // together, the escape would take it in. One byte per accented letter keeps the text at 10
    // bytes.
    EXPECT_EQ(b.mid(76, 10), QByteArray("Pe\xF1" "a y C\xED" "a"));
    EXPECT_EQ(b.mid(76 + 10 + 13 + 9), QByteArray("KVREG 1"));

    // Read back, with the size field set as the volume writer sets it.
    qToLittleEndian<qint32>(2500000, b.data() + 64);
    QBuffer buf(&b);
    buf.open(QIODevice::ReadOnly);
    EncabezadoRespaldo r;
    ASSERT_TRUE(leeEncabezado(buf, r));
    EXPECT_EQ(r.tamDatos, 2500000);
    EXPECT_EQ(r.tipo, kTipoPostgres);
    EXPECT_EQ(r.empresa(), QStringLiteral("Peña y Cía"));
    EXPECT_EQ(r.baseDatos(), QStringLiteral("/datos/emp.db"));
    EXPECT_EQ(r.archivo(), QStringLiteral("semana 50"));
    EXPECT_EQ(r.registro(), QStringLiteral("KVREG 1"));
    EXPECT_EQ(r.tamCabeza(), 76 + 39);
    EXPECT_EQ(deFechaOle(r.fecha), QDateTime(QDate(2026, 12, 15), QTime(6, 0)));

    // A reader adds bytes 0 to 19 and further lengths 0 to 9, whoever wrote them.
    b[17 + 19] = 2;
    qToLittleEndian<qint16>(3, b.data() + 38 + 2 * 9);
    b += QByteArray(5, 'x');
    // A new buffer is needed to read from the start again, because the first one has already moved
    // past the header.
    QBuffer buf2(&b);
    buf2.open(QIODevice::ReadOnly);
    ASSERT_TRUE(leeEncabezado(buf2, r));
    EXPECT_EQ(r.largoTextos(), 39 + 5);
}

// Checks both conversions in each direction, with exact values rather than a round trip alone,
// which would miss an error that cancels itself out.
TEST(RespaldoFormato, FechasOleYCodigoDeWindows)
{
    const struct {
        QDateTime cuando;
        double ole;
    } fechas[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0},
        {QDateTime(QDate(2000, 1, 1), QTime(12, 0)), 36526.5},
        {QDateTime(QDate(2026, 12, 15), QTime(18, 0)), 46371.75},
    };
    // Day 0 is 30 December 1899, so 1 January 1900 is 2. Noon adds .5 and 18:00 adds .75.
    for (const auto& f : fechas) {
        EXPECT_DOUBLE_EQ(fechaOle(f.cuando), f.ole);
        EXPECT_EQ(deFechaOle(f.ole), f.cuando);
    }
    const struct {
        QString texto;
        QByteArray bytes;
        QString vuelta;
    } textos[] = {
        {QStringLiteral("ÁÉÍÓÚÑñü"), QByteArray("\xC1\xC9\xCD\xD3\xDA\xD1\xF1\xFC"), QStringLiteral("ÁÉÍÓÚÑñü")},
        {QStringLiteral("€ “x” – ™"), QByteArray("\x80 \x93x\x94 \x96 \x99"), QStringLiteral("€ “x” – ™")},
        {QStringLiteral("Łódź"), QByteArray("?\xF3" "d?"), QStringLiteral("?ód?")},
    };
    // A character the code page lacks becomes a question mark, so that text doesn't come back as
    // it was: in the last row only the ó and the d survive. The euro sign, curly quotes and dash
    // do have bytes of their own, from 0x80 to 0x99.
    for (const auto& t : textos) {
        EXPECT_EQ(aWindows1252(t.texto), t.bytes);
        EXPECT_EQ(deWindows1252(t.bytes), t.vuelta);
    }
}

// Each limit is tried on both sides. Three texts of 255 characters with a size of 2147483647, the
// largest signed 32-bit value, pass together; one more character in any of the three texts, or one
// more byte of data, is refused.
TEST(RespaldoFormato, TextosLargosYDosGigasSeRechazan)
{
    const QString largo255(255, QLatin1Char('a')), largo256(256, QLatin1Char('a'));
    const struct {
        QString empresa, base, archivo;
        qint64 tam;
        bool ok;
    } casos[] = {
        {largo255, largo255, largo255, 2147483647, true},
        {largo256, QString(), QString(), 0, false},
        {QString(), largo256, QString(), 0, false},
        {QString(), QString(), largo256, 0, false},
        {QString(), QString(), QString(), 2147483648LL, false},
    };
    for (const auto& c : casos) {
        EncabezadoRespaldo e;
        QString error;
        EXPECT_EQ(armaEncabezado(e, kTipoSqlite, QDateTime::currentDateTime(), c.empresa, c.base, c.archivo, QString(), c.tam, error), c.ok)
            << c.tam;
        // A refusal has to come with a message, and a success must leave the message empty.
        EXPECT_EQ(error.isEmpty(), c.ok) << error.toStdString();
    }
}

TEST(RespaldoFormato, NombresDeVolumenYDestino)
{
    const struct {
        int n;
        const char* nombre;
    } volumenes[] = {{1, "x.gz"}, {2, "x.g02"}, {9, "x.g09"}, {10, "x.g10"}, {99, "x.g99"}, {100, "x.g100"}};
    // The first volume keeps the plain extension; later ones carry their number with at least two
    // digits, so 2 gives g02 and 100 simply grows to g100.
    for (const auto& v : volumenes) EXPECT_EQ(nombreVolumen(QStringLiteral("x"), v.n), QString::fromLatin1(v.nombre));

    const struct {
        const char* tecleado;
        const char* guardado;
    } destinos[] = {
        {"/resp/Mixta/empresa 20261215", "/resp/Mixta/EMPRESA 20261215.gz"},
        {"/resp/Mixta/empresa.gz", "/resp/Mixta/EMPRESA.gz"},
        {"/resp/Mixta/empresa.GZ ", "/resp/Mixta/EMPRESA.gz"},
        {"/resp/a.gz/b.Gz", "/resp/a.gz/B.gz"},
    };
    // Only the file name is put in capitals, while the folder keeps its case. An extension typed
    // in any case, even with a space after it, is replaced by a single lowercase .gz, and a folder
    // that itself ends in .gz is left alone.
    for (const auto& d : destinos) EXPECT_EQ(destinoRespaldo(QString::fromUtf8(d.tecleado)), QString::fromUtf8(d.guardado));
    EXPECT_EQ(baseDeVolumenes(QStringLiteral("/resp/a.gz/B.gz")), QStringLiteral("/resp/a.gz/B"));
    // Only a final .gz is removed, so the name of a second volume comes back unchanged and can't
    // serve to find the rest of its series.
    EXPECT_EQ(baseDeVolumenes(QStringLiteral("/resp/B.g02")), QStringLiteral("/resp/B.g02"));
}

// 2,500,000 bytes of data and a 40-byte text block: two volumes of 1,024,000 bytes and one of
// 452,348, which join back to the same bytes.
TEST(RespaldoFormato, VolumenesDeInternetDelEjemplo)
{
    QTemporaryDir dir;
    kvtest::MsgBoxRecorder cajas;
    const QByteArray datos = aleatorios(2500000);
    const QString gz = dir.filePath(QStringLiteral("datos.gz"));
    escribe(gz, datos);
    const EncabezadoRespaldo e = encabezado(QStringLiteral("EMPRESA DE PRUEBA 20"), QStringLiteral("base de 15 letr"), QStringLiteral("cinco"));
    ASSERT_EQ(e.largoTextos(), 40);
    DiscosDePrueba fijo;
    const struct {
        int kb;
        QList<qint64> tamanos;
    } casos[] = {{1000, {1024000, 1024000, 452348}}, {0, {116 + 2500000}}};
    for (const auto& c : casos) {
        const QString destino = dir.filePath(QStringLiteral("k%1/X.gz").arg(c.kb));
        // Each limit gets a folder of its own, so the volumes of one case can't be taken for those
        // of the other. The folder has to exist before the copy starts.
        QDir().mkpath(QFileInfo(destino).path());
        const ResultadoVolumenes r = CopiaRespaldo(gz, destino, c.kb, e, fijo);
        ASSERT_TRUE(r.completo) << r.mensaje.toStdString();
        ASSERT_EQ(r.archivos.size(), c.tamanos.size());
        for (int i = 0; i < c.tamanos.size(); ++i) {
            EXPECT_EQ(r.archivos.at(i), nombreVolumen(dir.filePath(QStringLiteral("k%1/X").arg(c.kb)), i + 1));
            EXPECT_EQ(QFileInfo(r.archivos.at(i)).size(), c.tamanos.at(i)) << i;
            EXPECT_EQ(lee(r.archivos.at(i)).left(116).mid(76), e.textos) << "every volume carries the header";
        }
        EncabezadoRespaldo leido;
        const QString unido = dir.filePath(QStringLiteral("unido%1.gz").arg(c.kb));
        ASSERT_TRUE(UneVolumenes(destino, unido, leido, nProviderSqlite));
        // The header gives the size of the whole data, not the part held by one volume.
        EXPECT_EQ(leido.tamDatos, 2500000);
        EXPECT_EQ(lee(unido), datos);
    }
    // On a fixed drive, neither writing nor joining may show a message box.
    EXPECT_TRUE(cajas.prompts().isEmpty()) << cajas.prompts().join(QLatin1Char('|')).toStdString();
}

// A removable drive takes as much as it holds; a full disk asks for the next one.
TEST(RespaldoFormato, DiscoRemovibleSePideUnoPorUno)
{
    QTemporaryDir dir;
    kvtest::MsgBoxRecorder cajas;
    const QByteArray datos = aleatorios(250000);
    const QString gz = dir.filePath(QStringLiteral("d.gz"));
    escribe(gz, datos);
    const EncabezadoRespaldo e = encabezado(QStringLiteral("E"), QStringLiteral("B"), QString());
    DiscosDePrueba removible;
    removible.esRemovible = true;
    // Disk 1 holds 100,000 bytes; the next read finds it full; disk 2 then holds 200,000.
    removible.espacios = {100000, 10, 200000};
    const QString destino = dir.filePath(QStringLiteral("R.gz"));
    // The answer has to be queued before the copy runs, because the copy asks for the next disk
    // while it is working.
    cajas.queue(kv::vbOK);
    const ResultadoVolumenes r = CopiaRespaldo(gz, destino, 0, e, removible);
    ASSERT_TRUE(r.completo) << r.mensaje.toStdString();
    ASSERT_EQ(r.archivos.size(), 2);
    EXPECT_EQ(QFileInfo(r.archivos.at(0)).size(), 100000);
    EXPECT_EQ(QFileInfo(r.archivos.at(1)).size(), e.tamCabeza() + 250000 - (100000 - e.tamCabeza()));
    ASSERT_EQ(cajas.prompts().size(), 1);
    EXPECT_EQ(cajas.prompts().at(0), QStringLiteral("Inserte el disco de destino número 2 en la unidad:  y pulsa aceptar."));
    EncabezadoRespaldo leido;
    ASSERT_TRUE(UneVolumenes(destino, dir.filePath(QStringLiteral("u.gz")), leido, nProviderSqlite));
    EXPECT_EQ(lee(dir.filePath(QStringLiteral("u.gz"))), datos);

    // Cancel at the next disk: the backup is not complete.
    cajas.clear();
    // Here 10 is the last value and stays, so the disk would be full however often it is read;
    // only the queued Cancel ends the run. The volume already written is still listed in the
    // result.
    removible.espacios = {100000, 10};
    cajas.queue(kv::vbCancel);
    const ResultadoVolumenes cancelado = CopiaRespaldo(gz, dir.filePath(QStringLiteral("C.gz")), 0, e, removible);
    EXPECT_FALSE(cancelado.completo);
    EXPECT_EQ(cancelado.archivos.size(), 1);
}

// What the restore refuses before it joins anything, and what it asks.
TEST(RespaldoFormato, UnionRechazosYPreguntas)
{
    QTemporaryDir dir;
    const QByteArray datos = aleatorios(300000);
    const QString gz = dir.filePath(QStringLiteral("d.gz"));
    escribe(gz, datos);
    DiscosDePrueba fijo;
    // Writes a backup with the given label and type and returns its first volume. The label is
    // replaced after the header is built, which lets a case carry one that armaEncabezado doesn't
    // produce. The recorder here lasts only for the copy, and each case makes its own for the
    // join.
    auto respaldo = [&](const QString& nombre, const QByteArray& etiqueta, qint16 tipo, int kb) {
        EncabezadoRespaldo e = encabezado(QStringLiteral("E"), QStringLiteral("B"), QString(), tipo);
        e.etiqueta = etiqueta;
        kvtest::MsgBoxRecorder sinCajas;
        const QString destino = dir.filePath(nombre);
        EXPECT_TRUE(CopiaRespaldo(gz, destino, kb, e, fijo).completo);
        return destino;
    };
    const struct {
        QByteArray etiqueta;
        qint16 tipo;
        int proveedor;
        int respuesta;
        bool une;
        QString caja;
    } casos[] = {
        {"KRONVAL", kTipoSqlite, nProviderSqlite, 0, true, QString()},
        {"KRONVAL", kTipoPostgres, nProviderPostgres, 0, true, QString()},
        {"KRONVAL", kTipoPostgres, nProviderSqlite, 0, false, QStringLiteral("Este respaldo pertenece a una base de datos PostgreSQL.")},
        {"KRONVAL", kTipoSqlite, nProviderPostgres, 0, false, QStringLiteral("Este respaldo pertenece a una base de datos SQLite.")},
        {"KRONVAL", kTipoAnterior, nProviderSqlite, 0, false, QStringLiteral("Este respaldo NO pertenece a Kronvale.")},
        {"OTROTAG", kTipoSqlite, nProviderSqlite, 0, false, QStringLiteral("No es un archivo de respaldos válido.")},
        {"Paylorn", kTipoSqlite, nProviderSqlite, kv::vbNo, false,
         QStringLiteral("Al parecer este respaldo es de Paylorn.\n¿Está seguro de que este respaldo pertenece Kronvale?")},
        {"Paylorn", kTipoSqlite, nProviderSqlite, kv::vbYes, true,
         QStringLiteral("Al parecer este respaldo es de Paylorn.\n¿Está seguro de que este respaldo pertenece Kronvale?")},
    };
    int n = 0;
    for (const auto& c : casos) {
        const QString destino = respaldo(QStringLiteral("c%1.gz").arg(++n), c.etiqueta, c.tipo, 0);
        kvtest::MsgBoxRecorder cajas;
        // A 0 in the table means no answer is queued, either because the join asks nothing or
        // because its message is only a notice.
        if (c.respuesta) cajas.queue(c.respuesta);
        EncabezadoRespaldo e;
        const QString unido = dir.filePath(QStringLiteral("u%1.gz").arg(n));
        EXPECT_EQ(UneVolumenes(destino, unido, e, c.proveedor), c.une) << n;
        // A refused join must leave no output file. The number in each name keeps a file from an
        // earlier case from deciding this check.
        EXPECT_EQ(QFileInfo::exists(unido), c.une) << n;
        EXPECT_EQ(cajas.prompts().size(), c.caja.isEmpty() ? 0 : 1) << n;
        if (!c.caja.isEmpty() && !cajas.prompts().isEmpty()) { EXPECT_EQ(cajas.prompts().at(0), c.caja) << n; }
    }

    // A missing second volume is asked for until it is there or the user cancels.
    const QString partido = respaldo(QStringLiteral("P.gz"), "KRONVAL", kTipoSqlite, 100);
    const QString segundo = nombreVolumen(dir.filePath(QStringLiteral("P")), 2);
    ASSERT_TRUE(QFile::rename(segundo, segundo + QStringLiteral(".fuera")));
    {
        kvtest::MsgBoxRecorder cajas;
        // OK makes the join look again; the volume is still away, so the same question comes a
        // second time and Cancel ends it. That is why two equal prompts are expected.
        cajas.queue(kv::vbOK);
        cajas.queue(kv::vbCancel);
        EncabezadoRespaldo e;
        EXPECT_FALSE(UneVolumenes(partido, dir.filePath(QStringLiteral("p.gz")), e, nProviderSqlite));
        EXPECT_EQ(cajas.prompts(), QStringList({QStringLiteral("Inserte el disco número 2"), QStringLiteral("Inserte el disco número 2")}));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("p.gz"))));
    }
    // The second volume has to be back before the next check, or the join would stop to ask for it
    // and never get to compare sizes.
    ASSERT_TRUE(QFile::rename(segundo + QStringLiteral(".fuera"), segundo));
    // The last volume one byte short.
    const QString ultimo = nombreVolumen(dir.filePath(QStringLiteral("P")), 3);
    QFile f(ultimo);
    ASSERT_TRUE(f.resize(f.size() - 1));
    kvtest::MsgBoxRecorder cajas;
    EncabezadoRespaldo e;
    EXPECT_FALSE(UneVolumenes(partido, dir.filePath(QStringLiteral("p.gz")), e, nProviderSqlite));
    EXPECT_EQ(cajas.prompts(), QStringList{QStringLiteral("No coincide el tamaño del archivo 299999 vs 300000.")});
    // The joined file may not be the backup itself.
    cajas.clear();
    // The third volume is still one byte short here, yet the only message is about the path: that
    // check comes before the sizes are compared, and so before the backup could be overwritten.
    EXPECT_FALSE(UneVolumenes(partido, partido, e, nProviderSqlite));
    EXPECT_EQ(cajas.prompts(), QStringList{QStringLiteral("El ARCHIVO TEMPORAL ES EL MISMO QUE EL ORIGEN.")});
}

// A series of volumes replaces an older backup of the same name only once every new volume is
// written and read back: a run stopped before its mark leaves the older one whole (the next run
// removes the new files), a run stopped after it is finished by the next run.
TEST(RespaldoFormato, UnaSerieReemplazaALaAnteriorSoloCuandoEstaCompleta)
{
    QTemporaryDir dir;
    kvtest::MsgBoxRecorder cajas;
    DiscosDePrueba fijo;
    const EncabezadoRespaldo e = encabezado(QStringLiteral("E"), QStringLiteral("B"), QString());
    const QString destino = dir.filePath(QStringLiteral("S.gz"));
    const QByteArray viejos = aleatorios(2500000), nuevos = aleatorios(1500000);
    const QString gzViejo = dir.filePath(QStringLiteral("viejo.bin")), gzNuevo = dir.filePath(QStringLiteral("nuevo.bin"));
    escribe(gzViejo, viejos);
    escribe(gzNuevo, nuevos);
    // Joins whatever series now stands under the destination name and returns its data. The output
    // file is reused between calls, so it is read only after a successful join; a refused one
    // gives an empty array instead of the earlier contents.
    auto unido = [&]() {
        EncabezadoRespaldo leido;
        const QString u = dir.filePath(QStringLiteral("unido.bin"));
        return UneVolumenes(destino, u, leido, nProviderSqlite) ? lee(u) : QByteArray();
    };
    // With 78 bytes of header per volume, the older data needs three volumes of up to 1,024,000
    // bytes and the newer 1,500,000 bytes need two.
    ASSERT_EQ(CopiaRespaldo(gzViejo, destino, 1000, e, fijo).archivos.size(), 3);
    ASSERT_EQ(unido(), viejos);
    const struct {
        const char* paso;
        bool terminado; // what the next run makes of what was left
    } casos[] = {{"revision", false}, {"marca", false}, {"nombre", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.paso);
        // The older backup is written again for each case, so that every stop starts from the same
        // three volumes whatever the case before it left.
        ASSERT_EQ(CopiaRespaldo(gzViejo, destino, 1000, e, fijo, {}, true).archivos.size(), 3);
        // The callback is given the name of each step and stops the run by returning false at the
        // one under test. Stops at "revision" and "marca" come before the mark, and the one at
        // "nombre" comes after it.
        const ResultadoVolumenes r = CopiaRespaldo(gzNuevo, destino, 1000, e, fijo, {}, true,
                                                   [&](const QString& p) { return p != QLatin1String(c.paso); });
        EXPECT_FALSE(r.completo);
        EXPECT_TRUE(r.archivos.isEmpty());
        // This holds for all three stops, even the one after the mark: until AsientaRespaldos
        // runs, a join still gives the older data.
        EXPECT_EQ(unido(), viejos) << "the older backup is whole";
        const QStringList avisos = AsientaRespaldos(dir.path());
        // One notice is expected when a marked series is finished, and none when unmarked files
        // are merely removed.
        ASSERT_EQ(avisos.size(), c.terminado ? 1 : 0) << avisos.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(unido(), c.terminado ? nuevos : viejos);
        // Either way, no working file with a .kv extension may remain in the folder once things
        // are settled.
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.kv*")}, QDir::Files).isEmpty());
    }
    // A whole run: two volumes, and the older third one goes with the older backup.
    cajas.clear();
    const ResultadoVolumenes r = CopiaRespaldo(gzNuevo, destino, 1000, e, fijo, {}, true);
    ASSERT_TRUE(r.completo);
    EXPECT_EQ(r.archivos.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(nombreVolumen(dir.filePath(QStringLiteral("S")), 3)));
    EXPECT_EQ(unido(), nuevos);
    EXPECT_TRUE(cajas.prompts().isEmpty()) << cajas.prompts().join(QLatin1Char('|')).toStdString();
}

} // namespace pruebas_respaldo_formato
