// The .CRE print-format file: written, read back and written again byte for byte; other files'
// line ends, a wrong header, a missing file, the card printing's line limit and unsafe names.
#include "personnel/FormatoCre.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::personnel::formato;

namespace {
// The name is looked up from the code, as a line read from disk has it, so whole lines can be
// compared with what the reader returns.
Linea lineaCre(int id, int op, int ini, int lon, const QString& mascarilla = QString())
{
    return Linea{id, nombreParametro(id), op, ini, lon, mascarilla};
}

// A file that cannot be opened gives an empty array, so a comparison with expected bytes fails
// instead of stopping the test.
QByteArray leeBytesCre(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// It returns void because ASSERT_TRUE needs that. A failed open leaves only this helper; the
// calling test goes on.
void escribeBytesCre(const QString& ruta, const QByteArray& b)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}
} // namespace

TEST(FormatoCre, WrittenReadBackAndWrittenAgainByteForByte)
{
    QTemporaryDir dir;
    Formato f;
    f.opciones.confirmar = true;
    f.opciones.compacta = true;
    f.opciones.horizontal = true;
    f.opciones.recibosPagina = 3;
    f.opciones.tipo = 7; // the designer always writes the three numbers as zeros
    f.opciones.descripcion = QStringLiteral("  Credencial año 2026  ");
    Linea foto = lineaCre(21, 0, 0, 0, Colocacion{1.25, 0.5, 2.54, 3, true, {}}.texto());
    Linea imagen = lineaCre(22, 0, 0, 0, Colocacion{0, 10.333, 4, 1.5, false, {}}.texto());
    // On this first write the path comes from the name column, since the placement text was built
    // with an empty path.
    imagen.identificacion = QStringLiteral("Imagen: /fotos/logo ñ.jpg"); // as the picture dialog leaves it
    // Twelve lines become nine records: code 0 writes none, and the three consecutive line ends of
    // code 100 share one.
    f.lineas = {lineaCre(99, 0, 5, 20, QStringLiteral("EMPRESA")),
                lineaCre(1, 2, 10, 12, QStringLiteral("Formato de Codigo de Barras *###*")),
                lineaCre(20, 9, 4, 0, mascarasFecha().at(8)),
                lineaCre(112, 0, 0, 0, Fuente{QStringLiteral("DejaVu Sans"), 12, true}.texto()),
                lineaCre(100, 0, 0, 1), lineaCre(100, 0, 0, 0), lineaCre(100, 0, 0, 2), foto, imagen,
                lineaCre(0, 0, 0, 0, QStringLiteral("no record")), lineaCre(98, 0, 0, 0, QStringLiteral("nota")),
                lineaCre(1234, 0, 0, 0)};
    // The format is passed by reference and is changed by writing, as the check on its sixth line
    // further down shows.
    ASSERT_EQ(escribeFormato(QStringLiteral("Credencial"), f, dir.path()), Escritura::Escrito);
    const QString ruta = dir.filePath(QStringLiteral("Credencial.CRE"));
    const QByteArray bytes = leeBytesCre(ruta);
    // Splitting at LF leaves the CR on each piece, so the expected texts that end in \r also prove
    // the CR LF line ends.
    const QList<QByteArray> r = bytes.split('\n');
    ASSERT_EQ(r.size(), 12); // header, options, 9 records, the empty rest after the last CR LF
    EXPECT_EQ(r[0], QByteArray(".FORMATO Paylorn 2002w\r"));
    // The receipts per page, 03, are in columns 6 and 7, the landscape flag in column 13 and the
    // description from column 21, trimmed before writing. The ñ takes one byte, F1, so columns
    // count characters and not UTF-8 bytes.
    EXPECT_EQ(r[1], QByteArray("0101003000001       Credencial a\xF1o 2026\r"));
    // A record is four numbers of three digits (code, option, start, length) followed by the mask
    // from column 13: 099, 000, 005, 020, EMPRESA.
    EXPECT_EQ(r[2], QByteArray("099000005020EMPRESA\r"));
    EXPECT_EQ(r[4], QByteArray("020009004000DD/MM/AAAA\r"));
    EXPECT_EQ(r[5], QByteArray("112000000000Fuente: DejaVu Sans,Tama\xF1o: 12,Negrita\r"));
    EXPECT_EQ(r[6], QByteArray("100000000004\r")); // three line ends (1, 0 -> 1, 2) merged into one record
    // The placement text is padded to 100 characters so that the distortion flag always falls in
    // column 113, after the 12 digits of the record.
    EXPECT_EQ(r[7], "021000000000" + QByteArray("Arriba: 1.25, Izquierda:0.5, Ancho: 2.54, Alto:3").leftJustified(100, ' ') + "1\r");
    // Measurements are written with at most two decimals, so 10.333 becomes 10.33 and that is what
    // reads back.
    EXPECT_EQ(r[8].mid(12, 60), QByteArray("Arriba: 0, Izquierda:10.33, Ancho: 4, Alto:1.5").leftJustified(60, ' '));
    EXPECT_EQ(r[8].mid(112), QByteArray("0/fotos/logo \xF1.jpg\r")); // path from column 114
    EXPECT_EQ(r[9], QByteArray("098000000000nota\r"));
    EXPECT_EQ(r[10], QByteArray("234000000000\r")); // only the last three digits of 1234 + 1000
    EXPECT_EQ(f.lineas[5].lon, 1);                     // the grid's empty line end became 1

    Formato leido;
    ASSERT_EQ(leeFormato(QStringLiteral("Credencial"), leido, dir.path()), Lectura::Ok);
    // The blanks around the description were lost when writing; reading does not trim.
    EXPECT_EQ(leido.opciones.descripcion, QStringLiteral("Credencial año 2026"));
    EXPECT_TRUE(leido.opciones.confirmar && leido.opciones.compacta && leido.opciones.horizontal);
    EXPECT_EQ(leido.opciones.recibosPagina, 3);
    // The 7 set above was written as zero, so it does not come back.
    EXPECT_EQ(leido.opciones.tipo, 0);
    ASSERT_EQ(leido.lineas.size(), 9);
    EXPECT_EQ(leido.lineas[0], lineaCre(99, 0, 5, 20, QStringLiteral("EMPRESA")));
    EXPECT_EQ(leido.lineas[4], lineaCre(100, 0, 0, 4));
    // After reading, the name column holds the fixed name of code 22 and the picture's path is in
    // the mask, where Colocacion::lee finds it.
    EXPECT_EQ(leido.lineas[6].identificacion.trimmed(), QStringLiteral("Imagen prediseñada"));
    const Colocacion c = Colocacion::lee(leido.lineas[6].mascarilla);
    EXPECT_DOUBLE_EQ(c.izquierda, 10.33);
    EXPECT_DOUBLE_EQ(c.alto, 1.5);
    EXPECT_FALSE(c.distorsion);
    EXPECT_EQ(c.ruta, QStringLiteral("/fotos/logo ñ.jpg"));
    const Fuente fu = Fuente::lee(leido.lineas[3].mascarilla);
    EXPECT_EQ(fu.nombre, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(fu.tamano, 12);
    EXPECT_TRUE(fu.negrita);
    // Code 1234 was cut to 234 on disk, a code without a name in the table.
    EXPECT_EQ(leido.lineas[8].id, 234);
    EXPECT_TRUE(leido.lineas[8].identificacion.isEmpty());

    // In this second write the path can only come from the mask, because the name column no longer
    // holds it. Equal bytes show that both sources give the same record, and that a merged line
    // end of 4 stays as it is.
    ASSERT_EQ(escribeFormato(QStringLiteral("Credencial"), leido, dir.path()), Escritura::Escrito);
    EXPECT_EQ(leeBytesCre(ruta), bytes);
    EXPECT_EQ(listaFormatos(dir.path()), QStringList{QStringLiteral("Credencial")});
}

TEST(FormatoCre, OptionLineLayouts)
{
    // Each case gives an option line and the values expected from it. In the first, 05 is the
    // receipts per page, 03 the type, 1 the quantity, 12 the copies and the last 1 landscape. In
    // the older layout the description starts at column 11, so the 9 before it is not taken as a
    // type and the other numbers stay 0.
    struct C { const char* linea; bool reporte; int recibos, tipo, cantidad, copias; bool horizontal; const char* desc; };
    const C casos[] = {
        {"1000005031121       Reporte  ", true, 5, 3, 1, 12, true, "Reporte  "}, // the rest of the line, untrimmed
        {"0100002 9 1          Viejo", false, 2, 0, 0, 0, false, "1          Viejo"}, // column 8 blank: older layout
        {"00000", false, 0, 0, 0, 0, false, ""},                                        // short: older layout, nothing
    };
    for (const C& c : casos) {
        const Opciones o = leeOpciones(QString::fromLatin1(c.linea));
        EXPECT_EQ(o.reporte, c.reporte) << c.linea;
        EXPECT_EQ(o.recibosPagina, c.recibos) << c.linea;
        EXPECT_EQ(o.tipo, c.tipo) << c.linea;
        EXPECT_EQ(o.cantidad, c.cantidad) << c.linea;
        EXPECT_EQ(o.copias, c.copias) << c.linea;
        EXPECT_EQ(o.horizontal, c.horizontal) << c.linea;
        EXPECT_EQ(o.descripcion, QString::fromLatin1(c.desc)) << c.linea;
    }
    // Receipts per page: 0 becomes 1; a report below 4 is left empty.
    struct W { bool reporte; int recibos; const char* columnas6a7; };
    for (const W& w : {W{false, 0, "01"}, W{false, 12, "12"}, W{true, 0, "00"}, W{true, 3, "00"}, W{true, 4, "04"}}) {
        Opciones o;
        o.reporte = w.reporte;
        o.recibosPagina = w.recibos;
        // Copies are set to a value other than zero to show that the writer ignores them: columns
        // 8 to 13 must still be zeros, the last one because landscape is off.
        o.copias = 9;
        const QString l = lineaOpciones(o);
        EXPECT_EQ(l.mid(5, 2), QLatin1String(w.columnas6a7)) << w.reporte << w.recibos;
        EXPECT_EQ(l.mid(7, 13), QStringLiteral("000000       "));
        // A line that was read and written again must not change, also when the receipts are 00 in
        // a report.
        EXPECT_EQ(lineaOpciones(leeOpciones(l)), l);
    }
}

TEST(FormatoCre, OtherFilesHeadersAndLimits)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Otro.CRE"));
    Formato f;
    // Line ends of files written elsewhere: lone LF, lone CR, CR LF; no end after the last line.
    escribeBytesCre(ruta, ".FORMATO cualquier cosa\n0000001000000       Mixto\r099000001005ABC\r\n100000000002\n098000000000fin");
    // The mixed line ends must neither join lines nor add empty ones: the CR LF after ABC counts
    // as one end, so exactly three records result.
    ASSERT_EQ(leeArchivo(ruta, f), Lectura::Ok);
    EXPECT_EQ(f.opciones.descripcion, QStringLiteral("Mixto"));
    ASSERT_EQ(f.lineas.size(), 3);
    EXPECT_EQ(f.lineas[0].mascarilla, QStringLiteral("ABC"));
    EXPECT_EQ(f.lineas[1].lon, 2);
    EXPECT_EQ(f.lineas[2].mascarilla, QStringLiteral("fin"));

    // The header must begin with ".FORMATO " in capitals, including the dot and the space; what
    // follows is free, as the accepted file above shows.
    for (const char* encabezado : {"FORMATO Paylorn", ".FORMATO", ".FORMATOX", ".formato x", ""}) {
        escribeBytesCre(ruta, QByteArray(encabezado) + "\r\n0000001000000\r\n099000001005ABC\r\n");
        EXPECT_EQ(leeArchivo(ruta, f), Lectura::EncabezadoInvalido) << encabezado;
        // The format still held the lines of the earlier successful read, so a rejected file must
        // clear them and not leave stale ones behind.
        EXPECT_TRUE(f.lineas.isEmpty());
    }
    EXPECT_EQ(leeFormato(QStringLiteral("NoHay"), f, dir.path()), Lectura::NoExiste);
    EXPECT_TRUE(f.lineas.isEmpty());

    // The card printing reads at most 500 records; the designer itself has no limit.
    QByteArray grande = ".FORMATO x\r\n0000001000000\r\n";
    // The limit is inclusive: 500 records pass and one more gives DemasiadasLineas. Header and
    // option line do not count towards it.
    for (int i = 0; i < 500; ++i) grande += "099000001001X\r\n";
    escribeBytesCre(ruta, grande);
    EXPECT_EQ(leeArchivo(ruta, f, kMaxRegistrosImpresion), Lectura::Ok);
    EXPECT_EQ(f.lineas.size(), 500);
    escribeBytesCre(ruta, grande + "099000001001X\r\n");
    EXPECT_EQ(leeArchivo(ruta, f, kMaxRegistrosImpresion), Lectura::DemasiadasLineas);
    // Without the third argument the same 501 records are read.
    EXPECT_EQ(leeArchivo(ruta, f), Lectura::Ok);
    EXPECT_EQ(f.lineas.size(), 501);
}

TEST(FormatoCre, NoLinesDeletesTheFileAndNamesStayInsideTheFolder)
{
    QTemporaryDir dir;
    Formato f;
    f.lineas = {lineaCre(99, 0, 1, 1, QStringLiteral("X"))};
    ASSERT_EQ(escribeFormato(QStringLiteral("Borrar"), f, dir.path()), Escritura::Escrito);
    // A line with code 0 writes no record, so the format counts as empty although its list is not,
    // and the existing file is deleted.
    f.lineas = {lineaCre(0, 0, 1, 1, QStringLiteral("sin código"))};
    EXPECT_EQ(escribeFormato(QStringLiteral("Borrar"), f, dir.path()), Escritura::Eliminado);
    EXPECT_TRUE(listaFormatos(dir.path()).isEmpty());

    // Names become file names: anything that could leave the folder or add an extension is refused.
    for (const char* n : {"../fuera", "a/b", "a\\b", "nombre.txt", "", "   ", "..", "a:b", "*"}) {
        EXPECT_FALSE(nombreValido(QString::fromUtf8(n))) << n;
        EXPECT_TRUE(rutaFormato(QString::fromUtf8(n), dir.path()).isEmpty()) << n;
        // The name is checked before the lines: this format has nothing to write and would
        // otherwise give Eliminado.
        EXPECT_EQ(escribeFormato(QString::fromUtf8(n), f, dir.path()), Escritura::NombreInvalido) << n;
        EXPECT_EQ(leeFormato(QString::fromUtf8(n), f, dir.path()), Lectura::NombreInvalido) << n;
    }
    // Inner blanks, ñ, underscore and hyphen are accepted. Outer blanks are trimmed, so " Relleno
    // " becomes Relleno.CRE.
    for (const char* n : {"Credencial 2026", "Año_nuevo-1", " Relleno "})
        EXPECT_EQ(rutaFormato(QString::fromUtf8(n), dir.path()),
                  QDir(dir.path()).filePath(QString::fromUtf8(n).trimmed() + QStringLiteral(".CRE")))
            << n;
    // Building a path creates nothing, and the refused writes left no file either.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(FormatoCre, CodeTables)
{
    // The texts are compared with their trailing blanks, which belong to the table entries.
    EXPECT_EQ(variables().size(), 31);
    EXPECT_EQ(nombreParametro(5), QStringLiteral("R. F. C. del Trabajador/CURP "));
    EXPECT_EQ(nombreParametro(39), QStringLiteral("Fecha de antigüedad < Alta")); // later entries unpadded
    EXPECT_EQ(nombreParametro(112), QStringLiteral("Tipo de Fuente"));
    // Codes 7 and 120 are not in the table: the name is empty, and for 7 the capture type is -1.
    EXPECT_TRUE(nombreParametro(7).isEmpty());
    EXPECT_TRUE(nombreParametro(120).isEmpty());
    EXPECT_EQ(tipoCaptura(101), 5);
    EXPECT_EQ(tipoCaptura(7), -1);
    EXPECT_EQ(opcionesDe(24).size(), 6);
    EXPECT_EQ(opcionesDe(1).first(), QStringLiteral("Sin Formato "));
    EXPECT_EQ(mascarasFecha().at(0), QStringLiteral("DD        "));
    EXPECT_EQ(mascarasFecha().at(12), QStringLiteral("Dia Alfabetico "));
    EXPECT_EQ(mascarasFecha().at(10), QStringLiteral("DD de MMMM de AAAA"));
}
