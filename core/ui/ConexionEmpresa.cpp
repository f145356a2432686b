/*
 * Builds and runs the connection boxes that company windows share. The window places the bar, the
 * shared boxes and its own boxes, then calls preparaConexion, which ties the type box to
 * aplicaTipo. After each row is read leeConexion brings the boxes in line with its type, and
 * before a save baseAGrabar empties the unused ones and returns the database to store.
 */
#include "core/ui/ConexionEmpresa.h"

#include "controls/nBarra.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/RutinasAsistencia.h"
#include "core/ui/Constructor.h"

#include <QList>
#include <QObject>

namespace ui {

namespace {

// Pairs a box's index in m_text1 with its description, because the boxes are created in tab order,
// not in index order.
struct ConexionCampo {
    int indice;
    Texto d;
};

// The file box and the database name box share the same place and the same column, Nomina, which
// works because aplicaTipo shows only one of them at a time.
const QList<ConexionCampo> kConexionCampos{
    {ConexionEmpresa::txtNumero, {"nText1_0", nText::GetId, "Número :", 2400, 240, 420, 3400, 3, "Clave"}},
    {ConexionEmpresa::txtNombre, {"nText1_1", nText::Alfabetico, "Nombre :", 2400, 240, 780, 9000, 70, "Nombre"}},
    {ConexionEmpresa::txtTipo, {"nText1_5", nText::ComboList, "Tipo de base de datos", 2400, 240, 1140, 5200, 0, "TIPOBD"}},
    {ConexionEmpresa::txtArchivo,
     {"nText1_2", nText::ArchivoLeer, "Base de datos de nómina :", 2400, 240, 1500, 9000, 255, "Nomina"}},
    {ConexionEmpresa::txtBaseDatos, {"nText1_9", nText::Alfabetico, "Base de datos:", 2400, 240, 1500, 6400, 50, "Nomina"}},
    {ConexionEmpresa::txtServidor, {"nText1_6", nText::Alfabetico, "Servidor:", 2400, 240, 1860, 6400, 50, "BDSERVER"}},
    {ConexionEmpresa::txtUsuario, {"nText1_7", nText::Alfabetico, "Usuario:", 2400, 240, 2220, 6400, 50, "BDUSUARIO"}},
    // never bound: the stored value is sealed and stays out of the window
    {ConexionEmpresa::txtPassword, {"nText1_8", nText::Alfabetico, "Password:", 2400, 240, 2580, 6400, 50}},
};

} // namespace

void ConexionEmpresa::colocaBarra(Constructor& b, QWidget* ventana, const QString& tabla)
{
    m_barra = new nBarra(ventana);
    m_barra->setObjectName(QStringLiteral("nBarra1"));
    m_barra->setAdoTabla(tabla);
    m_barra->move(px(120), px(120));
    m_alta = b.etiqueta(ventana, {"slblAlta", "ALTA: Registro nuevo", 120, 780, 3000});
    m_alta->hide();
}

void ConexionEmpresa::colocaConexion(Constructor& b, QWidget* marco)
{
    for (const ConexionCampo& c : kConexionCampos) m_text1[c.indice] = b.texto(marco, c.d);
}

void ConexionEmpresa::preparaConexion(QWidget* ventana, const QString& catalogo, bool conArchivo)
{
    nText* numero = m_text1[txtNumero];
    numero->setCatalogo(catalogo);
    numero->setEditCatalogoNuevos(true);
    // colocaConexion does not create this box, so the window must have placed it before this call.
    m_text1[txtActualizacion]->setEnabled(false);
    m_text1[txtPassword]->setPasswordChar(QStringLiteral("*"));
    m_text1[txtArchivo]->setDialogFilter(QStringLiteral("Bases de datos Paylorn |*.MDB|"));
    m_text1[txtArchivo]->setDialogDefaultExt(QStringLiteral("MDB"));

    nText* tipo = m_text1[txtTipo];
    if (conArchivo) tipo->AddItem(QStringLiteral("Access"), QVariant(), QStringLiteral("A"));
    tipo->AddItem(QStringLiteral("SQL server"), QVariant(), QStringLiteral("S"));
    tipo->setListIndex(1);
    // With ventana as context the connections end when the window is destroyed; this object must
    // live until then, since the handlers use it.
    QObject::connect(tipo, &nText::Click, ventana, [this] { aplicaTipo(); });
    QObject::connect(tipo, &nText::Modificado, ventana, [this] { aplicaTipo(); });
}

bool ConexionEmpresa::esArchivo() const
{
    return m_text1[txtTipo]->Text().toString() == QLatin1String("A");
}

long ConexionEmpresa::clave() const
{
    return RutinasAsistencia::lVal(m_text1[txtNumero]->Text().toString());
}

void ConexionEmpresa::aplicaTipo()
{
    const bool archivo = esArchivo();
    m_text1[txtArchivo]->setVisible(archivo);
    for (int i : {txtServidor, txtUsuario, txtPassword, txtBaseDatos}) m_text1[i]->setVisible(!archivo);
    // the boxes under the connection follow its last shown row, leaving no empty rows between
    const int paso = m_text1[txtUsuario]->y() - m_text1[txtServidor]->y();
    // The step is the distance between two consecutive rows, 2220 - 1860 = 360 twips in the table.
    // The boxes below thus land at 1500 + 360 = 1860 for a file and at 2580 + 360 = 2940 for a
    // server, before conversion to pixels.
    const int y = m_text1[archivo ? txtArchivo : txtPassword]->y() + paso;
    for (int i : {txtPrefijo, txtActualizacion})
        if (m_text1[i]) m_text1[i]->move(m_text1[i]->x(), y);
}

void ConexionEmpresa::leeConexion()
{
    aplicaTipo();
    // Both database boxes are bound to the same column, so the one that does not match the type is
    // emptied; its modified mark goes too, or baseAGrabar would report a change nobody made.
    nText* otra = m_text1[esArchivo() ? txtBaseDatos : txtArchivo];
    otra->setText(QString());
    otra->setModificado(false);
    vacia(m_text1[txtPassword]);
}

QString ConexionEmpresa::baseAGrabar(bool& cambiada)
{
    nText** t = m_text1;
    // Read before any box is emptied, because vacia also clears the modified mark. Switching from
    // a file to a server after editing the file box therefore still counts as a change.
    cambiada = t[txtArchivo]->isModificado() || t[txtBaseDatos]->isModificado();
    if (esArchivo()) {
        for (int i : {txtServidor, txtUsuario, txtPassword}) vacia(t[i]);
        return t[txtArchivo]->Text().toString();
    }
    vacia(t[txtArchivo]);
    return t[txtBaseDatos]->Text().toString();
}

// Setting the text alone could leave the box marked as edited, so the mark is cleared after it, in
// that order.
void ConexionEmpresa::vacia(nText* box)
{
    box->setText(QString());
    box->setModificado(false);
}

} // namespace ui
