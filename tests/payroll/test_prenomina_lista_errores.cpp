// The printed list of the run's warnings: explanations before each selected kind, the warnings
// and their count, kind 22 on a page of its own, the rejected premiums, comments broken in
// pieces, and the list saved as a PDF document.
#include "core/sPrinter.h"
#include "payroll/prenomina/AvisosPrenominaLista.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace prenomina_lista_errores {

using namespace kv::payroll;

// Gives the whole report as one text, with a <pagina> line after each page, so a test can search
// across pages. The tests around it gather warnings in AvisosPrenomina, print them through an
// sPrinter and read the pages back. A printer is put in file mode with ModoArchivo before
// IniciaReporte, and its pages are read after TerminaReporte. The last test skips the printer and
// checks the file that GuardaListaErroresPDF writes.
QString documento(const sPrinter& p)
{
    QStringList l;
    for (int i = 0; i < p.Paginas(); ++i) l << p.TextoPagina(i).join(QLatin1Char('\n')) << QStringLiteral("<pagina>");
    return l.join(QLatin1Char('\n'));
}

TEST(PrenominaListaErrores, IndicacionesPorTipo)
{
    const struct {
        // Kinds 0 and 23 have no explanation, so they give an empty list rather than a blank line.
        int tipo, lineas;
        const char* primera;
    } casos[] = {
        {0, 0, ""},
        {1, 6, "****Empleados sin movimientos de IMSS"},
        {2, 14, "****Registro con salida de permiso y salida del turno"},
        {13, 6, "**** ASISTENCIA y BAJA el mismo día"},
        {22, 2, "****  El empleado No cumple con la antigüedad requerida para vacaciones"},
        {23, 0, ""},
    };
    for (const auto& k : casos) {
        const QStringList l = textoIndicaciones(k.tipo);
        EXPECT_EQ(l.size(), k.lineas) << k.tipo;
        // value(0) gives an empty string on an empty list, where indexing would fail, so kinds
        // without text pass through the same check. The expected text is read as UTF-8 because of
        // its accents.
        EXPECT_EQ(l.value(0), QString::fromUtf8(k.primera)) << k.tipo;
    }
    EXPECT_EQ(textoIndicaciones(2).last(), QStringLiteral("empleado realmente no regresó."));
}

TEST(PrenominaListaErrores, ListaPorTipoSeleccionado)
{
    AvisosPrenomina a;
    const QDate dia(2026, 3, 4);
    a.agregaError(4, 11, QStringLiteral("PEREZ"), QStringLiteral("ENTRADA sin registro de SALIDA"), dia);
    a.agregaError(5, 11, QStringLiteral("PEREZ"), QStringLiteral("7 horas extras"), dia); // not selected
    // A warning may come without a date; it is still counted with its kind, which makes two of
    // kind 4.
    a.agregaError(4, 12, QStringLiteral("LOPEZ"), QStringLiteral("SALIDA sin registro de ENTRADA"), QDate());
    a.agregaError(22, 12, QStringLiteral("LOPEZ"), QStringLiteral("ANTIGUEDAD"), QDate());
    a.agregaError(kAvisoPremioRechazado, 13, QStringLiteral("RUIZ"), QStringLiteral("Faltas en el mes"), QDate());

    sPrinter p;
    p.ModoArchivo();
    p.IniciaReporte();
    // This line occupies the first page, so the test can see that the list leaves it and begins on
    // the next one.
    p.ImprimeRenglon(QStringLiteral("LISTADO"));
    // The function decides by kind which warnings are printed. It turns away only 5, so the
    // rejected premium passes as well.
    ASSERT_TRUE(ImprimeListaErrores(p, a, [](int t) { return t != 5; }));
    p.TerminaReporte();
    const QString t = documento(p);
    // One page for the line above, one for kind 4 and one for kind 22. The assertion stops the
    // test before it reads pages that do not exist.
    ASSERT_GE(p.Paginas(), 3);
    EXPECT_FALSE(p.TextoPagina(0).join(QLatin1Char('\n')).contains(QStringLiteral("LISTA DE ERRORES"))) << "the list starts a page";
    const QString errores = p.TextoPagina(1).join(QLatin1Char('\n'));
    EXPECT_TRUE(errores.contains(QStringLiteral("LISTA DE ERRORES POR VERIFICAR")));
    EXPECT_TRUE(errores.contains(QStringLiteral("****Falta registro de entrada o de salida")));
    // The count belongs to the kind, not to the employee: the warnings of 11 and 12 share one line
    // with 2.
    EXPECT_EQ(errores.count(QStringLiteral("Errores encontrados  :2")), 1);
    EXPECT_TRUE(errores.contains(QStringLiteral("ENTRADA sin registro de SALIDA")));
    EXPECT_TRUE(errores.contains(QStringLiteral("04/03/2026")));
    EXPECT_FALSE(t.contains(QStringLiteral("Más de 6 horas extras"))) << "an unselected kind is not printed";
    EXPECT_FALSE(errores.contains(QStringLiteral("antigüedad requerida"))) << "kind 22 begins a page";
    const QString ultima = p.TextoPagina(p.Paginas() - 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(ultima.contains(QStringLiteral("antigüedad requerida")));
    EXPECT_TRUE(ultima.contains(QStringLiteral("Total premios rechazados :1")));
    EXPECT_LT(ultima.indexOf(QStringLiteral("Errores encontrados  :1")), ultima.indexOf(QStringLiteral("RUIZ")))
        << "the rejected premiums come after the kinds";

    sPrinter vacio;
    vacio.ModoArchivo();
    vacio.IniciaReporte();
    // Without warnings the call returns false and prints not even the title.
    EXPECT_FALSE(ImprimeListaErrores(vacio, AvisosPrenomina {}, {}));
    vacio.TerminaReporte();
    EXPECT_FALSE(documento(vacio).contains(QStringLiteral("LISTA DE ERRORES")));
}

TEST(PrenominaListaErrores, ComentarioEnPiezas)
{
    const struct {
        const char* texto;
        // A piece holds at most 30 characters and breaks at a blank where it can. The first 30
        // characters of the long text end exactly with "seis", yet the cut falls at the last blank
        // inside them, so "seis" opens the second piece. The text without blanks is cut at 30,
        // leaving 6 characters.
        std::vector<const char*> piezas;
    } casos[] = {
        {"", {}},
        {"  corto  ", {"corto"}},
        {"uno dos tres cuatro cinco seis siete ocho nueve diez once doce trece",
         {"uno dos tres cuatro cinco", "seis siete ocho nueve diez", "once doce trece"}},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "456789"}},
    };
    for (const auto& k : casos) {
        sPrinter p;
        p.ModoArchivo();
        p.IniciaReporte();
        ImprimeComentario(p, QString::fromLatin1(k.texto));
        p.TerminaReporte();
        QStringList lineas;
        // Blank lines are skipped and the indent is removed here, so this comparison looks at the
        // pieces alone; the loop below checks their position.
        for (const QString& l : p.TextoPagina(0))
            if (!l.trimmed().isEmpty()) lineas << l.trimmed();
        QStringList esperado;
        for (const char* s : k.piezas) esperado << QString::fromLatin1(s);
        EXPECT_EQ(lineas, esperado) << k.texto;
        for (const QString& l : p.TextoPagina(0)) {
            if (!l.trimmed().isEmpty()) {
                // indexOf counts from 0, so 111 is column 112. Continuation pieces must start
                // there too, not just the first.
                EXPECT_EQ(l.indexOf(l.trimmed()), 111) << "column 112";
            }
        }
    }
}

TEST(PrenominaListaErrores, GuardadaComoPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AvisosPrenomina a;
    // A warning with neither text nor date is enough for a document to be written.
    a.agregaError(1, 11, QStringLiteral("PEREZ"), QString(), QDate());
    const QString ruta = dir.filePath(QStringLiteral("errores.pdf"));
    // The empty selector leaves kind 1 in the list.
    ASSERT_TRUE(GuardaListaErroresPDF(a, {}, ruta));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    // With nothing to list the call returns false and must leave no empty file behind.
    EXPECT_FALSE(GuardaListaErroresPDF(AvisosPrenomina {}, {}, dir.filePath(QStringLiteral("vacio.pdf"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("vacio.pdf"))));
}

} // namespace prenomina_lista_errores
