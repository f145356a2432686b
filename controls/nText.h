#pragma once
// The captioned entry field: a caption area, a value area it paints itself and, for the list,
// catalogue, account and file types, a drop button. The edit type (Edit) decides what the field
// accepts, how the value is stored and shown and how it is checked when the user leaves it.
// The field binds to one column of the record its window's record bar reads (AdoCampo) and
// marks that bar modified when the user changes the value.
//
// Events are signals whose reference arguments the connected slot may change (connect them
// directly): a Cancel set true refuses the action.
#include "nConnection.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

class QLineEdit;
class QScrollBar;
class nTextPopUp;

class TRELMIC_EXPORT nText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString AdoCampo READ AdoCampo WRITE setAdoCampo)
    Q_PROPERTY(bool AdoMantenerDato READ AdoMantenerDato WRITE setAdoMantenerDato)
    Q_PROPERTY(QString AdoTabla READ AdoTabla WRITE setAdoTabla)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QColor BackColorDisabled READ BackColorDisabled WRITE setBackColorDisabled)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(bool Cancel READ Cancel WRITE setCancel)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor CaptionBackColor READ CaptionBackColor WRITE setCaptionBackColor)
    Q_PROPERTY(QFont CaptionFont READ CaptionFont WRITE setCaptionFont)
    Q_PROPERTY(QColor CaptionForeColor READ CaptionForeColor WRITE setCaptionForeColor)
    Q_PROPERTY(int CaptionId READ CaptionId WRITE setCaptionId)
    Q_PROPERTY(int CaptionWidth READ CaptionWidth WRITE setCaptionWidth)
    Q_PROPERTY(QString Catalogo READ Catalogo WRITE setCatalogo)
    Q_PROPERTY(int CatOrden READ CatOrden WRITE setCatOrden)
    Q_PROPERTY(QString CatRestriccion READ CatRestriccion WRITE setCatRestriccion)
    Q_PROPERTY(int ComboSorted READ ComboSorted WRITE setComboSorted)
    Q_PROPERTY(bool CuentaCompleta READ CuentaCompleta WRITE setCuentaCompleta)
    Q_PROPERTY(QString CuentaFormato READ CuentaFormato WRITE setCuentaFormato)
    Q_PROPERTY(QString CuentaMayor READ CuentaMayor WRITE setCuentaMayor)
    Q_PROPERTY(QString DialogDefaultExt READ DialogDefaultExt WRITE setDialogDefaultExt)
    Q_PROPERTY(QString DialogFilter READ DialogFilter WRITE setDialogFilter)
    Q_PROPERTY(QString DialogInitDir READ DialogInitDir WRITE setDialogInitDir)
    Q_PROPERTY(QString DialogTitulo READ DialogTitulo WRITE setDialogTitulo)
    Q_PROPERTY(int DialogTituloId READ DialogTituloId WRITE setDialogTituloId)
    Q_PROPERTY(int Edit READ Edit WRITE setEdit)
    Q_PROPERTY(int EditAlfabeticoFiltro READ EditAlfabeticoFiltro WRITE setEditAlfabeticoFiltro)
    Q_PROPERTY(bool EditAutoOpen READ EditAutoOpen WRITE setEditAutoOpen)
    Q_PROPERTY(bool EditCatalogoNuevos READ EditCatalogoNuevos WRITE setEditCatalogoNuevos)
    Q_PROPERTY(QString EditFiltro READ EditFiltro WRITE setEditFiltro)
    Q_PROPERTY(bool EditMayusculas READ EditMayusculas WRITE setEditMayusculas)
    Q_PROPERTY(bool EditNoBoton READ EditNoBoton WRITE setEditNoBoton)
    Q_PROPERTY(bool EditNumeroComas READ EditNumeroComas WRITE setEditNumeroComas)
    Q_PROPERTY(bool EditNumeroFixed READ EditNumeroFixed WRITE setEditNumeroFixed)
    Q_PROPERTY(bool EditNumeroNegativo READ EditNumeroNegativo WRITE setEditNumeroNegativo)
    Q_PROPERTY(bool EditNumeroShowCero READ EditNumeroShowCero WRITE setEditNumeroShowCero)
    Q_PROPERTY(bool EditPermiteCero READ EditPermiteCero WRITE setEditPermiteCero)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledProperty)
    Q_PROPERTY(QString FiltroUsuario READ FiltroUsuario WRITE setFiltroUsuario)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QColor ForeColorModificado READ ForeColorModificado WRITE setForeColorModificado)
    Q_PROPERTY(int HelpId READ HelpId WRITE setHelpId)
    Q_PROPERTY(QVariant HelpStatus READ HelpStatus WRITE setHelpStatus)
    Q_PROPERTY(QString Label READ Label WRITE setLabel)
    Q_PROPERTY(bool LocalizaLista READ LocalizaLista WRITE setLocalizaLista)
    Q_PROPERTY(double MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(bool ModificarBarra READ ModificarBarra WRITE setModificarBarra)
    Q_PROPERTY(QString PasswordChar READ PasswordChar WRITE setPasswordChar)
    Q_PROPERTY(bool ValidarRFC READ ValidarRFC WRITE setValidarRFC)
    Q_PROPERTY(int ComboMax READ ComboMax WRITE setComboMax)
    // not stored
    Q_PROPERTY(QVariant Text READ Text WRITE setText)
    Q_PROPERTY(QVariant Default READ Default WRITE setDefault)
    Q_PROPERTY(QString Descripcion READ descripcion WRITE setDescripcion)
    Q_PROPERTY(bool Modificado READ isModificado WRITE setModificado)
    Q_PROPERTY(bool CuentaNueva READ CuentaNueva)
    Q_PROPERTY(bool NIVELA READ NIVELA)
    Q_PROPERTY(int LastKey READ LastKey)
    Q_PROPERTY(int ListCount READ ListCount)
    Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex)

public:
    enum nTextEditType {
        Alfabetico = 0, numeros = 1, fecha = 2, hora = 3, RFC = 4, CURP = 5, nss = 6, Catalogos = 7, GetId = 8,
        Seleccion = 9, ComboCatalogo = 17, ComboDropDown = 10, ComboList = 11, ArchivoLeer = 12, ArchivoGrabar = 13,
        Directorio = 14, Cuenta = 15, nivel = 16
    };
    Q_ENUM(nTextEditType)
    enum nTextAlignment { vbDefault = 0, vbOpositive = 1, vbCenter = 2 };
    enum nTextSorted { vbUnsorted = 0, vbAscendent = 1, vbDescendent = 2 };
    enum vbNtextCatalogoOrden { Alfabetico_Catalogo = 0, Numerico_Catalogo = 1 };
    enum nTextFilters { Ninguno = 0, SoloDigitos = 1, SoloLetras = 2, NumerosYLetras = 3, NumerosYPuntuaciones = 4 };
    enum LabelBorderConstants { BorderNone = 0, BorderSingle = 1, BorderFixed = 2 };

    // One entry of the item list (and of the catalogue search list).
    struct Item {
        QVariant Dato;
        QString Texto;
        QVariant Id;
    };

    explicit nText(QWidget* parent = nullptr);
    ~nText() override;

    // ---- stored properties
    QString AdoCampo() const { return m_adoCampo; }
    void setAdoCampo(const QString& v) { m_adoCampo = v; }
    bool AdoMantenerDato() const { return m_adoMantenerDato; }
    void setAdoMantenerDato(bool v) { m_adoMantenerDato = v; }
    QString AdoTabla() const { return m_adoTabla; }
    void setAdoTabla(const QString& v) { m_adoTabla = v; }
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& v);
    QColor BackColorDisabled() const { return m_backColorDisabled; }
    void setBackColorDisabled(const QColor& v);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& v);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int v);
    bool Cancel() const { return m_cancel; }
    void setCancel(bool v) { m_cancel = v; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString& v);
    QColor CaptionBackColor() const { return m_captionBackColor; }
    void setCaptionBackColor(const QColor& v);
    QFont CaptionFont() const { return m_captionFont; }
    void setCaptionFont(const QFont& v);
    QColor CaptionForeColor() const { return m_captionForeColor; }
    void setCaptionForeColor(const QColor& v);
    int CaptionId() const { return m_captionId; }
    void setCaptionId(int v) { m_captionId = v; }
    // twips
    int CaptionWidth() const { return m_captionWidth; }
    void setCaptionWidth(int v);
    QString Catalogo() const { return m_catalogo; }
    void setCatalogo(const QString& v);
    int CatOrden() const { return m_catOrden; }
    void setCatOrden(int v) { m_catOrden = v; }
    QString CatRestriccion() const { return m_catRestriccion; }
    void setCatRestriccion(const QString& v) { m_catRestriccion = v; }
    int ComboSorted() const { return m_comboSorted; }
    void setComboSorted(int v);
    bool CuentaCompleta() const { return m_cuentaCompleta; }
    void setCuentaCompleta(bool v) { m_cuentaCompleta = v; }
    QString CuentaFormato() const;
    void setCuentaFormato(const QString& v);
    QString CuentaMayor() const { return m_cuentaMayor; }
    void setCuentaMayor(const QString& v);
    QString DialogDefaultExt() const { return m_dialogDefaultExt; }
    void setDialogDefaultExt(const QString& v);
    QString DialogFilter() const { return m_dialogFilter; }
    void setDialogFilter(const QString& v) { m_dialogFilter = v; }
    QString DialogInitDir() const { return m_dialogInitDir; }
    void setDialogInitDir(const QString& v) { m_dialogInitDir = v; }
    QString DialogTitulo() const { return m_dialogTitulo; }
    void setDialogTitulo(const QString& v) { m_dialogTitulo = v; }
    int DialogTituloId() const { return m_dialogTituloId; }
    void setDialogTituloId(int v) { m_dialogTituloId = v; }
    int Edit() const { return m_edit; }
    void setEdit(int v);
    int EditAlfabeticoFiltro() const { return m_editAlfabeticoFiltro; }
    void setEditAlfabeticoFiltro(int v) { m_editAlfabeticoFiltro = v; }
    bool EditAutoOpen() const { return m_editAutoOpen; }
    void setEditAutoOpen(bool v) { m_editAutoOpen = v; }
    bool EditCatalogoNuevos() const { return m_editCatalogoNuevos; }
    void setEditCatalogoNuevos(bool v) { m_editCatalogoNuevos = v; }
    QString EditFiltro() const { return m_editFiltro; }
    void setEditFiltro(const QString& v) { m_editFiltro = v; }
    bool EditMayusculas() const { return m_editMayusculas; }
    void setEditMayusculas(bool v) { m_editMayusculas = v; }
    bool EditNoBoton() const { return m_editNoBoton; }
    void setEditNoBoton(bool v);
    bool EditNumeroComas() const { return m_editNumeroComas; }
    void setEditNumeroComas(bool v);
    bool EditNumeroFixed() const { return m_editNumeroFixed; }
    void setEditNumeroFixed(bool v);
    bool EditNumeroNegativo() const { return m_editNumeroNegativo; }
    void setEditNumeroNegativo(bool v) { m_editNumeroNegativo = v; }
    bool EditNumeroShowCero() const { return m_editNumeroShowCero; }
    void setEditNumeroShowCero(bool v);
    bool EditPermiteCero() const { return m_editPermiteCero; }
    void setEditPermiteCero(bool v) { m_editPermiteCero = v; }
    bool Enabled() const { return isEnabled(); }
    void setEnabledProperty(bool v);
    QString FiltroUsuario() const { return m_filtroUsuario; }
    void setFiltroUsuario(const QString& v);
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor& v);
    QColor ForeColorModificado() const { return m_foreColorModificado; }
    void setForeColorModificado(const QColor& v);
    int HelpId() const { return m_helpId; }
    void setHelpId(int v) { m_helpId = v; }
    QVariant HelpStatus() const;
    void setHelpStatus(const QVariant& v);
    QString Label() const { return m_label; }
    void setLabel(const QString& v);
    bool LocalizaLista() const { return m_localizaLista; }
    void setLocalizaLista(bool v) { m_localizaLista = v; }
    // Text types: the most characters. numeros: the integer digits, and the first decimal digit
    // the decimals (2.2 = two and two; 2.02 reads as one decimal).
    double MaxLength() const { return m_maxLength; }
    void setMaxLength(double v) { m_maxLength = v; }
    bool ModificarBarra() const { return m_modificarBarra; }
    void setModificarBarra(bool v) { m_modificarBarra = v; }
    QString PasswordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& v);
    bool ValidarRFC() const { return m_validarRFC; }
    void setValidarRFC(bool v) { m_validarRFC = v; }
    int ComboMax() const { return m_comboMax; }
    void setComboMax(int v) { m_comboMax = v; }

    // ---- run-time members
    QVariant Text();
    void setText(const QVariant& v);
    QVariant Default() const { return m_default; }
    void setDefault(const QVariant& v);
    QString descripcion() const { return m_descripcion; }
    void setDescripcion(const QString& v);
    bool isModificado() const { return m_modificado; }
    void setModificado(bool v);
    bool CuentaNueva() const { return m_cuentaNueva; }
    bool NIVELA() const { return m_nivela; }
    int LastKey() const { return m_lastKey; }
    bool SearchDatabase = false;        // set once the field was loaded
    QPointer<QWidget> ParentForm;       // the window Escape with Cancel closes

    // stored value as held (no default supplied)
    QVariant storedText() const { return m_text; }

    // ---- stored properties as the window keeps them
    void readProperties(const QVariantMap& bag);
    QVariantMap writeProperties() const;

    // ---- methods
    bool LeerCampo(nRecordset& rs);
    // The value Text would take for v, without storing it.
    QVariant ConvertText(const QVariant& v);
    QString CurrentText() const;
    // The box takes a new value to edit while it keeps the focus (a grid's cell editor moving on
    // to the next cell): that value is checked when the box is left, however it is left.
    void restartEntry() { m_validado = false; }
    void doCancel();
    bool doValidate();

    // item list (ComboDropDown, ComboList, ComboCatalogo), entries counted from 1
    void AddItem(const QString& texto, const QVariant& id = QVariant(), const QVariant& dato = QVariant(), int index = 0);
    void Clear();
    void RemoveItem(int index);
    QString List(int index) const;
    QVariant ItemData(int index) const;
    int ListCount() const { return int(m_lista.size()); }
    int ListIndex() const;
    void setListIndex(int n);
    bool SQLcveExist(const QVariant& key);

    // ---- conversions and checks
    QString Num2Str(const QVariant& value, bool* fits = nullptr) const;
    QString Text2Str(const QVariant& value) const;
    QString FormatText() const;
    bool ValidaFecha(QString& text, bool fill) const;
    bool ValidHour(QString& text) const;
    bool ChecaNSS(QString& text);
    bool ChecaRFC(QString& text, bool cursorEnMedio);
    bool ChecaCURP(QString& text);
    bool ChecaExt(QString& text) const;
    static bool ChecaInconv(const QString& text);
    static QString OnlyDigits(const QString& text);
    static int RoundUp(double v);
    static bool isDigit(const QString& c);
    static bool isLetter(const QString& c);
    static bool isAlpha(const QString& c);
    static QChar rfcCheckDigit(const QString& first12);
    static QChar curpCheckDigit(const QString& first17);
    static QChar nssCheckDigit(const QString& first10);
    // integer digits and decimals of MaxLength
    int integerDigits() const;
    int decimals() const;

    // ---- account levels
    int niveles() const { return int(m_formatos.size()); }
    int nivelActual() const { return m_nivel; }
    QString nivelCodigo(int level) const;
    QString nivelNombre(int level) const;
    bool ValidNivel(QString& text, int level) const;
    bool NivelNumerico(int level) const;
    // The level's mask checks: CuentaValida fills a short text with "0" (zeroFill) or blanks
    // first; CuentaFormat pads to the mask and blanks the leading zeros under "Z".
    bool CuentaValida(const QString& text, int level, bool zeroFill) const;
    QString CuentaFormat(const QString& text, int level) const;
    // True when the text cannot be a value of the level (so typing it searches descriptions).
    bool SearchNivel(const QString& text, int level) const;
    // Recomputes the pixel width of each level's slot (its mask in the field's font, plus 2).
    void CuentaFormatoWidth();
    int nivelAncho(int level) const { return level >= 1 && level <= m_anchos.size() ? m_anchos[level - 1] : 0; }
    QString CargaCuenta(const QString& code);

    // ---- look-up
    int catalogoIndex() const { return m_iCatalogo; }
    bool GetDescripcion(qint32 key, QString& desc);
    qint32 FindText(QString& text);
    QString FindNivel(QString& text, int level);
    // list state
    bool popUpVisible() const;
    int visibleCount() const { return int(m_orden.size()); }
    int selectedRow() const { return m_posicion; }      // highlighted visible position, 0 none
    QString visibleText(int position) const;             // from 1
    QVariant visibleData(int position) const;
    void FilterData(bool keep);
    void FillCuentaFull();
    void ShowPopUp();
    void HidePopUp();
    void MoveSelCombo(int rows);

    // ---- layout (pixels)
    bool hasButton() const;
    int captionPixels() const;
    QRect captionRect() const;
    QRect frameRect() const;
    QRect separatorRect() const;
    QRect buttonRect() const;
    QRect valueRect() const;
    QRect editBoxGeometry() const;
    QColor frameColor() const;
    QColor buttonFaceColor() const;
    QColor arrowColor() const;
    // the arrow's three rows (x, y, width)
    QList<QRect> arrowRows() const;
    QChar accessKey() const { return m_accessKey; }
    bool isEditing() const { return m_editing; }
    bool insertMode() const { return m_insertar; }
    QLineEdit* editBox() const { return m_c_text; }
    // The block caret in edit-box coordinates: as wide as the character under it (the mask
    // character with PasswordChar, "N" past the end), 1 pixel in insert mode.
    QRect caretRect() const;

signals:
    void HelpText(QString& sHelp);
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void Validar(QVariant& Value, bool& Cancel);
    void Descripcion(QString& sDesc);
    void Modificado();
    void Click();

protected:
    // how the field is being left, as the keyboard handling sets it
    void setLastKey(int key) { m_lastKey = key; }
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class nTextPopUp;
    // focus protocol
    void onFocusChanged(QWidget* old, QWidget* now);
    void enterField();
    void exitField();
    void leaveForward();   // the forward sentinel reached
    void leaveBackward();  // the backward sentinel reached
    void CreateControls();
    void RemoveControls();
    void loadTextbox(const QString& t);
    void setLimite(int limite);
    void sigueLimite();
    void SetCaret(int pos = -1);
    void ShowHelp();
    void ShowDescripcion(const QString& text);
    void MarcaModificado();
    void RaiseValidar(QVariant& value, bool& cancel);
    bool tail(QVariant v, const QString& s, bool cancel, const QVariant& previous);
    bool chooseFromPopUp(bool& done);
    bool validateCatalogos(QVariant& v, QString& s);
    bool validateGetId(QVariant& v, QString& s);
    // Hands an accepted key to the window's record bar; false when the bar kept its record.
    bool llevaClaveABarra(const QVariant& previous, const QString& descripcionAntes);
    // The box holds the key of its window's record bar (a key box, or a look-up bound to the key).
    bool esClaveDeBarra();
    bool choiceOfTheList(const QVariant& value) const;
    // Before the box moves its bar to key: the bar's question about the record shown (saved under
    // its own key). False when the record stays (its save failed).
    bool dejaRegistro(const QVariant& key, const QVariant& previous);
    bool validateCuenta(QVariant& v, QString& s, bool& stop);
    bool validateNivel(QVariant& v, QString& s);
    // keys
    bool c_text_KeyDown(int key, Qt::KeyboardModifiers mods);
    void c_text_KeyPress(int keyAscii);
    void keyEscape();
    void keyEnter();
    void keyBackspace();
    void placeOverwrite(const QString& c);
    void placeOverMask(const QString& c);
    void typeFecha(const QString& c);
    void typeHora(const QString& c);
    void typeRFC(const QString& c);
    void typeCURP(const QString& c);
    void typeNumero(const QString& c);
    void onTextEdited();
    void GetDirectory();
    void getFile(bool save);
    void openF2();
    // misc
    void InitText();
    void resolveCatalogo(bool showBox);
    void computeAccessKey();
    QWidget* findBar();
    QWidget* findLabel();
    QString sqlCond(const QString& joiner) const;  // " AND " + CatRestriccion, or ""
    void StartFilterData();
    void EnsureVisible();
    void DrawPopUp();
    bool listOpen() const { return popUpVisible(); }
    void repaintValue() { update(); }
    void beepIf(bool cond);
    void focusBack(int caret);
    QString captionText() const;
    QRect screen_geometry() const;
    void CuentaTextBox(int level);
    QString levelQuery(const QString& code, int level, bool withNivelA) const;

    // stored properties
    QString m_adoCampo, m_adoTabla, m_caption, m_catalogo, m_catRestriccion, m_cuentaMayor, m_dialogDefaultExt,
        m_dialogFilter, m_dialogInitDir, m_dialogTitulo, m_editFiltro, m_filtroUsuario, m_label, m_passwordChar;
    bool m_adoMantenerDato = false, m_cancel = false, m_cuentaCompleta = true, m_editAutoOpen = false,
         m_editCatalogoNuevos = false, m_editMayusculas = false, m_editNoBoton = false, m_editNumeroComas = false,
         m_editNumeroFixed = true, m_editNumeroNegativo = false, m_editNumeroShowCero = false,
         m_editPermiteCero = true, m_localizaLista = false, m_modificarBarra = true, m_validarRFC = true;
    int m_alignment = vbDefault, m_borderStyle = BorderSingle, m_captionId = 0, m_captionWidth = 0,
        m_catOrden = Numerico_Catalogo, m_comboSorted = vbUnsorted, m_dialogTituloId = 0, m_edit = Alfabetico,
        m_editAlfabeticoFiltro = Ninguno, m_helpId = 0, m_helpStatus = 0, m_comboMax = 12;
    double m_maxLength = 0;
    QColor m_backColor{255, 255, 255}, m_backColorDisabled{221, 217, 205}, m_borderColor{51, 64, 124},
        m_captionBackColor{255, 254, 249}, m_captionForeColor{0, 0, 0}, m_foreColor{0, 0, 0},
        m_foreColorModificado{255, 0, 0};
    QFont m_captionFont;

    // value
    QVariant m_text;
    QVariant m_default;
    QString m_descripcion;
    bool m_modificado = false;
    bool m_cuentaNueva = false;
    bool m_nivela = false;
    int m_lastKey = 0;

    // run-time state
    QLineEdit* m_c_text = nullptr;  // the edit box
    int m_limite = 32767;           // characters typing may reach in the edit box
    nTextPopUp* m_popUp = nullptr;  // the pop-up list
    bool m_editing = false;
    bool m_passingKey = false;      // a key sent to the control is on its way through the edit box
    bool m_enEvento = false;        // busy: Validar, dialogs, creating the parts
    bool m_suppress = false;
    bool m_loading = false;
    bool m_validado = false;        // left backwards or validated: leaving does not validate again
    bool m_cerrar = false;
    bool m_insertar = false;
    bool m_nuevo = false;           // GetId key not found
    bool m_quiet = false;           // storing a validated value: no look-ups, no events
    bool m_rfcEdited = false;       // ValidarRFC switched on by editing
    bool m_rfcSaved = true;
    int m_caretPos = 0;
    int m_iCatalogo = 0;
    QChar m_accessKey;
    QElapsedTimer m_lastEntry;
    int m_entryCount = 0;
    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_labelCtl;

    // item list
    QList<Item> m_lista;
    QList<int> m_orden;             // visible position -> entry index (0-based)
    int m_posicion = 0;             // highlighted visible position (from 1)
    bool m_showAll = true;          // list not filtered
    bool m_loaded = false;          // catalogue search list loaded
    QString m_prefix;

    // account levels
    QStringList m_formatos;
    QStringList m_cuentas;
    QStringList m_nombres;
    QList<bool> m_nivelA;
    QList<int> m_anchos;            // slot width of each level, pixels
    QWidget* m_caret = nullptr;     // the block caret drawn over the edit box
    void accountSearchStep();
    void placeCaret();
    int m_nivel = 1;
};
