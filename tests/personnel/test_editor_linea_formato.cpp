// Editing a print-format line: the steps per code, the pick lists and their search, refusals,
// the font and picture steps, and cancel restoring the line.
#include "personnel/EditorLineaFormato.h"

#include <gtest/gtest.h>

using namespace kv::personnel;
using formato::Linea;
using P = EditorLineaFormato::Paso;
using R = EditorLineaFormato::Resultado;

namespace {
struct EditorCre {
    QList<Linea> filas{Linea{}};
    EditorLineaFormato ed{filas};
    int beeps = 0, completas = 0;
    QStringList avisos;
    EditorCre()
    {
        ed.beep = [this] { ++beeps; };
        ed.aviso = [this](const QString& t) { avisos << t; };
        ed.lineaCompleta = [this] { ++completas; };
    }
    R teclea(const QString& t)
    {
        ed.escribe(t);
        return ed.adelante();
    }
};
} // namespace

TEST(EditorLineaFormato, TaxIdLineAsksOptionThenStart)
{
    EditorCre e;
    e.ed.inicia(0);
    EXPECT_TRUE(e.ed.variablesVisibles());
    ASSERT_EQ(e.teclea(QStringLiteral("5")), R::Paso);
    EXPECT_EQ(e.filas[0].id, 5);
    EXPECT_EQ(e.filas[0].identificacion, QStringLiteral("R. F. C. del Trabajador/CURP "));
    EXPECT_EQ(e.ed.paso(), P::Op);
    EXPECT_TRUE(e.ed.opcionesVisibles());
    EXPECT_EQ(e.ed.listaOpciones(), (QStringList{QStringLiteral("01 RFC"), QStringLiteral("02 CURP")}));
    EXPECT_EQ(e.teclea(QStringLiteral("3")), R::Rechazo);
    EXPECT_EQ(e.beeps, 1);
    EXPECT_EQ(e.ed.paso(), P::Op);
    EXPECT_EQ(e.filas[0].op, 0);
    EXPECT_EQ(e.teclea(QStringLiteral("2")), R::Paso);
    EXPECT_EQ(e.filas[0].op, 2);
    EXPECT_EQ(e.filas[0].mascarilla, QStringLiteral("CURP"));
    EXPECT_EQ(e.ed.paso(), P::Ini);
    EXPECT_TRUE(e.avisos.isEmpty());
}

TEST(EditorLineaFormato, StepsPerCode)
{
    struct C { int codigo; QList<P> pasos; };
    const C casos[] = {
        {99, {P::Id, P::Ini, P::Long, P::Mascarilla}}, // plain
        {2, {P::Id, P::Ini, P::Long}},                   // text
        {20, {P::Id, P::Op, P::Ini}},                    // date
        {1, {P::Id, P::Op, P::Ini, P::Long}},            // options
        {98, {P::Id, P::Mascarilla}},                    // comment
        {100, {P::Id, P::Long}},                         // line ends
        {101, {P::Id}},                                  // any other command completes at once
        {113, {P::Id}},
    };
    for (const C& c : casos) {
        EditorCre e;
        e.filas = {Linea{0, {}, 7, 7, 7, QStringLiteral("viejo")}}; // the grid's last row
        e.ed.inicia(0);
        QList<P> vistos{e.ed.paso()};
        R r = e.teclea(QString::number(c.codigo));
        while (r == R::Paso) {
            vistos << e.ed.paso();
            r = e.teclea(QStringLiteral("1"));
        }
        EXPECT_EQ(r, R::Completa) << c.codigo;
        EXPECT_EQ(vistos, c.pasos) << c.codigo;
        EXPECT_EQ(e.completas, 1) << c.codigo;
        // Cells that do not apply are cleared; a line complete moves on to the next row.
        const Linea& l = e.filas[0];
        const int t = formato::tipoCaptura(c.codigo);
        if (t == 0 || t == 1 || t == 5 || t == 9) {
            EXPECT_EQ(l.op, 0) << c.codigo;
        }
        if (t == 5 || t == 9) {
            EXPECT_EQ(l.ini, 0) << c.codigo;
        }
        if ((t == 2 || t == 5 || t == 9) && c.codigo != 100) {
            EXPECT_EQ(l.lon, 0) << c.codigo;
        }
        if (t == 1 || t == 5) {
            EXPECT_TRUE(l.mascarilla.isEmpty()) << c.codigo;
        }
        if (t == 9) {
            EXPECT_EQ(l.mascarilla, QStringLiteral("1")) << c.codigo; // no length: the comment is not cut
        }
        if (t == 2) {
            EXPECT_EQ(l.mascarilla, QStringLiteral("DD        ")) << c.codigo;
        }
        EXPECT_EQ(e.ed.fila(), 1) << c.codigo;
        EXPECT_EQ(e.filas.size(), 2) << c.codigo; // the last row was completed: a new spare row
    }
}

TEST(EditorLineaFormato, CodeSearchKeysAndRefusals)
{
    EditorCre e;
    e.ed.inicia(0);
    e.ed.escribe(QStringLiteral("centro costo"));
    ASSERT_GE(e.ed.seleccionVariable(), 0);
    EXPECT_TRUE(EditorLineaFormato::listaVariables()[e.ed.seleccionVariable()].startsWith(QStringLiteral("11  ")));
    e.ed.escribe(QStringLiteral("centro zzz")); // no match: the selection stays
    EXPECT_TRUE(EditorLineaFormato::listaVariables()[e.ed.seleccionVariable()].startsWith(QStringLiteral("11  ")));
    e.ed.escribe(QStringLiteral("centro costo"));
    EXPECT_EQ(e.ed.adelante(), R::Paso);
    EXPECT_EQ(e.filas[0].id, 11);
    e.ed.cancela();

    e.ed.inicia(0);
    e.ed.escribe(QStringLiteral("5"));
    EXPECT_TRUE(EditorLineaFormato::listaVariables()[e.ed.seleccionVariable()].startsWith(QStringLiteral("05  R. F. C.")));
    e.ed.escribe(QString());
    EXPECT_EQ(e.ed.seleccionVariable(), -1);
    // Code list keys: they move the selection and the text shows the entry's number.
    struct K { EditorLineaFormato::Tecla k; const char* texto; };
    const int ultimo = int(EditorLineaFormato::listaVariables().size()) - 1;
    for (const K& k : {K{EditorLineaFormato::Tecla::Abajo, "99"}, K{EditorLineaFormato::Tecla::Arriba, "99"},
                       K{EditorLineaFormato::Tecla::AvPag, "10"}, K{EditorLineaFormato::Tecla::CtrlFin, "113"},
                       K{EditorLineaFormato::Tecla::Abajo, "113"}, K{EditorLineaFormato::Tecla::RePag, "105"},
                       K{EditorLineaFormato::Tecla::CtrlInicio, "99"}}) {
        EXPECT_TRUE(e.ed.tecla(k.k));
        EXPECT_EQ(e.ed.texto(), QLatin1String(k.texto));
    }
    EXPECT_EQ(EditorLineaFormato::listaVariables()[ultimo], QStringLiteral("113 Reset Fuente"));
    // Unknown codes, commands out of range and words that select nothing are refused with a beep.
    for (const char* t : {"7", "0", "114", "120", "-7", "zzz"}) {
        e.ed.escribe(QString());
        EXPECT_EQ(e.teclea(QString::fromLatin1(t)), R::Rechazo) << t;
        EXPECT_EQ(e.ed.paso(), P::Id) << t;
        EXPECT_TRUE(e.ed.variablesVisibles()) << t;
    }
    EXPECT_EQ(e.beeps, 6);
    EXPECT_EQ(e.filas[0].id, 0);

    // Option list: a date line offers 13 masks; keys work while the list shows, not in later steps.
    ASSERT_EQ(e.teclea(QStringLiteral("23")), R::Paso);
    EXPECT_EQ(e.ed.listaOpciones().size(), 13);
    EXPECT_EQ(e.ed.listaOpciones()[9], QStringLiteral("10 - DD de MMM de AAAA"));
    e.ed.escribe(QStringLiteral("11"));
    EXPECT_EQ(e.ed.seleccionOpcion(), 10);
    e.ed.escribe(QStringLiteral("14"));
    EXPECT_EQ(e.ed.seleccionOpcion(), -1);
    EXPECT_EQ(e.ed.adelante(), R::Rechazo);
    EXPECT_TRUE(e.ed.tecla(EditorLineaFormato::Tecla::CtrlFin));
    EXPECT_EQ(e.ed.texto(), QStringLiteral("13"));
    EXPECT_EQ(e.ed.clicOpcion(3), R::Paso);
    EXPECT_EQ(e.filas[0].op, 4);
    EXPECT_EQ(e.filas[0].mascarilla, QStringLiteral("MMMM      "));
    EXPECT_EQ(e.ed.paso(), P::Ini);
    EXPECT_FALSE(e.ed.tecla(EditorLineaFormato::Tecla::Abajo));
}

TEST(EditorLineaFormato, OptionListsKeepTheirTexts)
{
    EditorCre e;
    e.ed.inicia(0);
    ASSERT_EQ(e.teclea(QStringLiteral("45")), R::Paso);
    EXPECT_EQ(e.ed.listaOpciones(), (QStringList{QStringLiteral("01 Municipio 1 "), QStringLiteral("02 Estado 2")}));
    ASSERT_EQ(e.teclea(QStringLiteral("1")), R::Paso);
    EXPECT_EQ(e.filas[0].mascarilla, QStringLiteral("Municipio 1 "));
    e.ed.cancela();
    e.ed.inicia(0);
    ASSERT_EQ(e.teclea(QStringLiteral("24")), R::Paso);
    EXPECT_EQ(e.ed.listaOpciones().size(), 6);
    EXPECT_EQ(e.teclea(QStringLiteral("6")), R::Paso); // the empty sixth beneficiary option
    EXPECT_TRUE(e.filas[0].mascarilla.isEmpty());
    EXPECT_EQ(e.filas[0].op, 6);
}

TEST(EditorLineaFormato, BackwardCancelAndInsert)
{
    EditorCre e;
    const Linea vieja{99, formato::nombreParametro(99), 0, 4, 6, QStringLiteral("ABC")};
    e.filas = {Linea{1, formato::nombreParametro(1), 1, 1, 3, QStringLiteral("Sin Formato ")}, vieja, Linea{}};
    e.ed.inicia(1);
    ASSERT_EQ(e.teclea(QStringLiteral("99")), R::Paso);
    ASSERT_EQ(e.teclea(QStringLiteral("9")), R::Paso);
    ASSERT_EQ(e.teclea(QStringLiteral("2")), R::Paso);
    EXPECT_EQ(e.ed.paso(), P::Mascarilla);
    EXPECT_EQ(e.ed.longitudMaxima(), 2);
    EXPECT_EQ(e.ed.texto(), QStringLiteral("ABC")); // shown whole; only typing is limited
    e.ed.escribe(QStringLiteral("XYZ"));
    EXPECT_EQ(e.ed.texto(), QStringLiteral("XY"));
    EXPECT_EQ(e.ed.atras(), R::Paso);
    EXPECT_EQ(e.ed.paso(), P::Ini); // the length step is skipped going back
    EXPECT_EQ(e.ed.atras(), R::Paso);
    EXPECT_EQ(e.ed.paso(), P::Id);
    EXPECT_EQ(e.ed.atras(), R::Cancelado);
    EXPECT_FALSE(e.ed.editando());
    EXPECT_EQ(e.filas[1], vieja);

    // Backward from the start of a date line goes to its option; from a command's length to its code.
    e.ed.inicia(1);
    ASSERT_EQ(e.teclea(QStringLiteral("20")), R::Paso);
    ASSERT_EQ(e.teclea(QStringLiteral("1")), R::Paso);
    EXPECT_EQ(e.ed.atras(), R::Paso);
    EXPECT_EQ(e.ed.paso(), P::Op);
    e.ed.cancela();
    EXPECT_EQ(e.filas[1], vieja);

    // An inserted line disappears on cancel; completed, every line opens a new one below it.
    e.ed.insertaEInicia(1);
    EXPECT_EQ(e.filas.size(), 4);
    e.ed.cancela();
    EXPECT_EQ(e.filas.size(), 3);
    EXPECT_EQ(e.filas[1], vieja);
    e.ed.insertaEInicia(1);
    ASSERT_EQ(e.teclea(QStringLiteral("101")), R::Completa);
    EXPECT_TRUE(e.ed.insertando());
    EXPECT_EQ(e.ed.fila(), 2);
    EXPECT_EQ(e.filas.size(), 5);
    EXPECT_EQ(e.filas[1].id, 101);
    EXPECT_EQ(e.filas[2], Linea{});
    e.ed.cancela();
    EXPECT_EQ(e.filas.size(), 4);
    EXPECT_EQ(e.filas[2], vieja);

    // A blank start on a later line is proposed from the previous line's start and length.
    e.ed.inicia(3);
    ASSERT_EQ(e.teclea(QStringLiteral("2")), R::Paso);
    EXPECT_EQ(e.ed.texto(), QStringLiteral("10"));
    e.ed.cancela();

    // Without the modification right nothing is stored.
    e.ed.puedeModificar = false;
    e.ed.inicia(3);
    e.ed.escribe(QStringLiteral("2"));
    EXPECT_EQ(e.ed.adelante(), R::Nada);
    EXPECT_EQ(e.filas[3].id, 0);
}

TEST(EditorLineaFormato, FontAndPictureSteps)
{
    EditorCre e;
    e.filas = {Linea{112, {}, 0, 5, 5, formato::Fuente{QStringLiteral("Arial"), 9, false}.texto()}, Linea{}};
    formato::Fuente preset;
    bool conFuente = false;
    e.ed.pideFuente = [&](formato::Fuente& f) {
        preset = f;
        if (conFuente) f = formato::Fuente{QStringLiteral("DejaVu Serif"), 14, true};
        return conFuente;
    };
    e.ed.inicia(0);
    EXPECT_EQ(e.teclea(QStringLiteral("112")), R::Rechazo);
    EXPECT_EQ(e.avisos, QStringList{QStringLiteral("DEBE DE ESPECIFICAR UNA FUENTE.")});
    EXPECT_EQ(preset.nombre, QStringLiteral("Arial"));
    EXPECT_EQ(preset.tamano, 9);
    EXPECT_EQ(e.ed.paso(), P::Id);
    conFuente = true;
    EXPECT_EQ(e.ed.adelante(), R::Completa);
    EXPECT_EQ(e.filas[0].mascarilla, QStringLiteral("Fuente: DejaVu Serif,Tamaño: 14,Negrita"));
    EXPECT_EQ(e.filas[0].ini, 0);
    EXPECT_EQ(e.filas[0].lon, 0);
    e.ed.cancela();

    QString carpeta;
    bool aceptar = false;
    int abiertos = 0;
    e.ed.carpetaFotos = [&] { return carpeta; };
    e.ed.dialogoImagen = [&](int codigo, Linea& l) {
        ++abiertos;
        EXPECT_TRUE(e.ed.dialogoAbierto());
        EXPECT_EQ(e.ed.adelante(), R::Nada); // nothing happens while the dialog is open
        l.mascarilla = formato::Colocacion{1, 2, 3, 4, false, {}}.texto();
        if (codigo == 22) l.identificacion = QStringLiteral("Imagen: /x.png");
        return aceptar;
    };
    e.avisos.clear();
    e.ed.inicia(1);
    EXPECT_EQ(e.teclea(QStringLiteral("21")), R::Rechazo);
    EXPECT_EQ(e.avisos, QStringList{QStringLiteral("No se ha definido el directorio de fotografías del empleado.")});
    EXPECT_EQ(abiertos, 0);
    carpeta = QStringLiteral("/fotos");
    EXPECT_EQ(e.ed.adelante(), R::Rechazo); // dialog cancelled: the code step stays open
    EXPECT_EQ(abiertos, 1);
    EXPECT_EQ(e.ed.paso(), P::Id);
    aceptar = true;
    EXPECT_EQ(e.teclea(QStringLiteral("22")), R::Completa);
    EXPECT_EQ(e.filas[1].identificacion, QStringLiteral("Imagen: /x.png"));
    EXPECT_FALSE(e.ed.dialogoAbierto());
    EXPECT_EQ(e.ed.fila(), 2);
}
