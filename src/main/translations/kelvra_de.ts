<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>BridgeToolFlyout</name>
    <message>
        <location filename="../../app/app_edit/holes/BridgeToolFlyout.ui" line="+39"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Select two edges&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Zwei Kanten auswählen&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Fill options:</source>
        <translation>Füllart:</translation>
    </message>
</context>
<context>
    <name>BrushOpsFlyout</name>
    <message>
        <location filename="../../app/app_edit/shape/BrushOpsFlyout.ui" line="+7"/>
        <source>BrushOpsFlyout</source>
        <translation>Oberflächenwerkzeuge</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Sculpt</source>
        <translation>Modellieren</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+73"/>
        <source>Brush size:</source>
        <translation>Pinselgröße:</translation>
    </message>
    <message>
        <location line="-56"/>
        <location line="+73"/>
        <source>Strength:</source>
        <translation>Stärke:</translation>
    </message>
    <message>
        <location line="-56"/>
        <source>Brush tip:</source>
        <translation>Pinselspitze:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Direction:</source>
        <translation>Richtung:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Pull</source>
        <translation>Herausziehen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Push</source>
        <translation>Eindrücken</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Commit</source>
        <translation>Übernehmen</translation>
    </message>
</context>
<context>
    <name>CloudCreateModelFlyout</name>
    <message>
        <location filename="../../app/app_create/cloud/CloudCreateModelFlyout.ui" line="+8"/>
        <source>Create Model</source>
        <translation>Modell erstellen</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Enter your model name</source>
        <translation>Geben Sie den Modellnamen ein</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ultra</source>
        <translation>Ultra</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Charge:</source>
        <translation>Kosten:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Free</source>
        <translation>Kostenlos</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>&lt;a href=&quot;https://www.kelvra.com/terms&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:rgb(102, 174, 195);&quot;&gt;Kelvra Terms of Service&lt;/span&gt;&lt;/a&gt;.</source>
        <translation>&lt;a href=&quot;https://www.kelvra.com/terms&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:rgb(102, 174, 195);&quot;&gt;Nutzungsbedingungen von Kelvra&lt;/span&gt;&lt;/a&gt;.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
</context>
<context>
    <name>CloudReconstructionTermsOfUse</name>
    <message>
        <location filename="../../app/app_create/cloud/CloudReconstructionTermsOfUse.ui" line="+27"/>
        <source>Please accept the terms of service in order to proceed.</source>
        <translation>Bitte akzeptieren Sie die Nutzungsbedingungen, um fortzufahren.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&lt;html&gt;&lt;body&gt;I acknowledge I have read and agree to the &lt;a href=&quot;https://www.kelvra.com/terms&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:#0000ff;&quot;&gt;Kelvra Terms of Service&lt;/span&gt;&lt;/a&gt;.&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;body&gt;Ich bestätige, dass ich die &lt;a href=&quot;https://www.kelvra.com/terms&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:#0000ff;&quot;&gt;Nutzungsbedingungen von Kelvra&lt;/span&gt;&lt;/a&gt; gelesen habe und ihnen zustimme.&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Submit</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>CreateModelExtendedDialog</name>
    <message>
        <location filename="../../app/app_create/cloud/CreateModelExtendedDialog.ui" line="+7"/>
        <source>Auto-Crop:</source>
        <translation>Automatisch zuschneiden:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Smart Texture:</source>
        <translation>Intelligente Textur:</translation>
    </message>
</context>
<context>
    <name>CreateProjectPanel</name>
    <message>
        <location filename="../../app/app_create/pages/CreateProjectPanel.ui" line="+25"/>
        <source>New photo project</source>
        <translation>Neues Fotoprojekt</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Add the photos of the object.</source>
        <translation>Fügen Sie die Fotos des Objekts hinzu.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Project folder: none chosen</source>
        <translation>Projektordner: keiner gewählt</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Project folder...</source>
        <translation>Projektordner...</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Add photos...</source>
        <translation>Fotos hinzufügen...</translation>
    </message>
</context>
<context>
    <name>DashboardPhotoProjectOption</name>
    <message>
        <location filename="../../app/app_create/cloud/DashboardPhotoProjectOption.ui" line="+11"/>
        <location line="+34"/>
        <source>Photo Project Option</source>
        <translation>Fotoprojekt-Optionen</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>New Project</source>
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Reconstruct Model</source>
        <translation>Modell rekonstruieren</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>List the folders again</source>
        <translation>Ordner erneut auflisten</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Continue</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Current upload-only task:</source>
        <translation>Aktueller reiner Hochlade-Auftrag:</translation>
    </message>
</context>
<context>
    <name>DecimationOptionsFlyout</name>
    <message>
        <location filename="../../app/app_edit/topology/DecimationFlyout.ui" line="+15"/>
        <source>DecimationOptionsFlyout</source>
        <translation>Dezimierungsoptionen</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Current faces: 0</source>
        <translation>Aktuelle Flächen: 0</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Target faces</source>
        <translation>Ziel-Flächenzahl</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Best geometry (textures will be lost)</source>
        <translation>Beste Geometrie (Texturen gehen verloren)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Reproject texture (might take long time)</source>
        <translation>Textur neu projizieren (kann lange dauern)</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Decimate selection</source>
        <translation>Auswahl dezimieren</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Decimate all</source>
        <translation>Alles dezimieren</translation>
    </message>
</context>
<context>
    <name>DiffAnalysisFlyout</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/analysis/DiffAnalysisFlyout.ui" line="+29"/>
        <source>Current model: </source>
        <translation>Aktuelles Modell: </translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Show the current model</source>
        <translation>Aktuelles Modell anzeigen</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Compare with:</source>
        <translation>Vergleichen mit:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Show the reference model</source>
        <translation>Referenzmodell anzeigen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Choose the reference model</source>
        <translation>Referenzmodell wählen</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Move and turn the reference model by hand</source>
        <translation>Referenzmodell von Hand verschieben und drehen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Transform model</source>
        <translation>Modell transformieren</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Move the reference model onto the current model</source>
        <translation>Referenzmodell auf das aktuelle Modell legen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Align</source>
        <translation>Ausrichten</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Below</source>
        <translation>Darunter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current surface</source>
        <translation>Aktuelle Oberfläche</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Above</source>
        <translation>Darüber</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Comparison range (mm):</source>
        <translation>Vergleichsbereich (mm):</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Tolerance (mm):</source>
        <translation>Toleranz (mm):</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <location filename="../../ui/ui_toolkit/commands/analysis/DiffAnalysisFlyout.cpp" line="+168"/>
        <source>Comparison range (%1):</source>
        <translation>Vergleichsbereich (%1):</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tolerance (%1):</source>
        <translation>Toleranz (%1):</translation>
    </message>
    <message>
        <location line="+212"/>
        <source>Select a reference mesh model</source>
        <translation>Referenz-Netzmodell auswählen</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>The selected model is not valid mesh!</source>
        <translation>Das gewählte Modell ist kein gültiges Netz!</translation>
    </message>
    <message>
        <location line="+205"/>
        <source>the picture of the view cannot be read</source>
        <translation>das Bild der Ansicht kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>DragNDropWidget</name>
    <message>
        <location filename="../../app/app_create/photos/DragNDropWidget.ui" line="+68"/>
        <source>Drop photos or a folder here, or click anywhere to browse for files</source>
        <translation>Fotos oder einen Ordner hier ablegen oder irgendwo klicken, um Dateien zu suchen</translation>
    </message>
</context>
<context>
    <name>EnvironmentFlyout</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/environment/EnvironmentFlyout.ui" line="+20"/>
        <source>Environment</source>
        <translation>Umgebung</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Bounding box</source>
        <translation>Begrenzungsrahmen</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Ground shadow</source>
        <translation>Bodenschatten</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+23"/>
        <source>...</source>
        <translation>...</translation>
    </message>
</context>
<context>
    <name>ExportAsFlyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportAsFlyout.ui" line="+23"/>
        <source>Export as:</source>
        <translation>Exportieren als:</translation>
    </message>
</context>
<context>
    <name>ExportDecimationFlyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportDecimationFlyout.ui" line="+33"/>
        <source>Target face count:</source>
        <translation>Ziel-Flächenzahl:</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Decimation percentage:</source>
        <translation>Dezimierung in Prozent:</translation>
    </message>
</context>
<context>
    <name>ExportFlyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportFlyout.ui" line="+9"/>
        <source>ExportFlyout</source>
        <translation>Export</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Quick Export</source>
        <translation>Schnellexport</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Export as:</source>
        <translation>Exportieren als:</translation>
    </message>
</context>
<context>
    <name>ExportOBJQuadFlyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportOBJQuadFlyout.ui" line="+46"/>
        <source>Target face count:</source>
        <translation>Ziel-Flächenzahl:</translation>
    </message>
</context>
<context>
    <name>ExportPNGFlyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportPNGFlyout.ui" line="+7"/>
        <source>ExportPNGFlyout</source>
        <translation>PNG-Export</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>8192 pixels</source>
        <translation>8192 Pixel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>4096 pixels</source>
        <translation>4096 Pixel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2048 pixels</source>
        <translation>2048 Pixel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1024 pixels</source>
        <translation>1024 Pixel</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Display mode:</source>
        <translation>Anzeigemodus:</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Projection mode:</source>
        <translation>Projektionsmodus:</translation>
    </message>
</context>
<context>
    <name>ExportPointCloudFlyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportPointCloudFlyout.ui" line="+46"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Points / m&lt;span style=&quot; vertical-align:super;&quot;&gt;2&lt;/span&gt;:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Punkte / m&lt;span style=&quot; vertical-align:super;&quot;&gt;2&lt;/span&gt;:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>ExportTextureFlyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportTextureFlyout.ui" line="+8"/>
        <source>ExportTextureFlyout</source>
        <translation>Texturexport</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Textures:</source>
        <translation>Texturen:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Rebake</source>
        <translation>Neu backen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>8192x8192 (Multiple)</source>
        <translation>8192x8192 (mehrere)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>8192x8192</source>
        <translation>8192x8192</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>4096x4096</source>
        <translation>4096x4096</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>2048x2048</source>
        <translation>2048x2048</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>1024x1024</source>
        <translation>1024x1024</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>512x512</source>
        <translation>512x512</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Generate map:</source>
        <translation>Karte erzeugen:</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Diffuse color</source>
        <translation>Diffuse Farbe</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Displacement</source>
        <translation>Verschiebung</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Ambient occlusion</source>
        <translation>Umgebungsverdeckung</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Luminance normalized</source>
        <translation>Helligkeit normalisiert</translation>
    </message>
</context>
<context>
    <name>ExportYUp</name>
    <message>
        <location filename="../../app/app_edit/export/ExportUpAxis.ui" line="+6"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Coordinate system:</source>
        <translation>Koordinatensystem:</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Scene</source>
        <translation>Szene</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>World</source>
        <translation>Welt</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Y-Up</source>
        <translation>Y nach oben</translation>
    </message>
</context>
<context>
    <name>ExtrudeFlyout</name>
    <message>
        <location filename="../../app/app_edit/shape/ExtrudeFlyout.ui" line="+31"/>
        <source>Select boundary</source>
        <translation>Rand auswählen</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Flush to plane</source>
        <translation>Bündig zur Ebene</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Offset from boundary</source>
        <translation>Versatz vom Rand</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Distance: </source>
        <translation>Abstand: </translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Fill extrusion</source>
        <translation>Extrusion füllen</translation>
    </message>
</context>
<context>
    <name>FlyoutBaseForm</name>
    <message>
        <location filename="../../ui/ui_base/flyout/FlyoutBaseForm.ui" line="+20"/>
        <source>BaseFlyout</source>
        <translation>BaseFlyout</translation>
    </message>
    <message>
        <location line="+128"/>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Close the flyout</source>
        <translation>Ausklappfeld schließen</translation>
    </message>
    <message>
        <location line="+123"/>
        <source>Show/Hide advanced settings</source>
        <translation>Erweiterte Einstellungen ein-/ausblenden</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <location line="+158"/>
        <source>Cancel the changes</source>
        <translation>Änderungen verwerfen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Apply the changes</source>
        <translation>Änderungen übernehmen</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>HoleFillFlyout</name>
    <message>
        <location filename="../../app/app_edit/holes/HoleFillFlyout.ui" line="+18"/>
        <source>Hole Fill Flyout</source>
        <translation>Lochfüllungs-Ausklappfeld</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Select a boundary&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Rand auswählen&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Fill options:</source>
        <translation>Füllart:</translation>
    </message>
</context>
<context>
    <name>ImageViewer</name>
    <message>
        <location filename="../../ui/ui_toolkit/image/ImageViewer.ui" line="+15"/>
        <source>Image Viewer</source>
        <translation>Bildbetrachter</translation>
    </message>
</context>
<context>
    <name>ImageViewerToolBar</name>
    <message>
        <location filename="../../ui/ui_base/toolbar/ImageViewerToolBar.cpp" line="+66"/>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Previous image&lt;br/&gt;Shortcut: &amp;lt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Vorheriges Bild&lt;br/&gt;Tastenkürzel: &amp;lt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Next image&lt;br/&gt;Shortcut: &amp;gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Nächstes Bild&lt;br/&gt;Tastenkürzel: &amp;gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fit in the image&lt;br/&gt;Shortcut: F&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Bild einpassen&lt;br/&gt;Tastenkürzel: F&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>O</source>
        <translation>O</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Show image in its original size&lt;br /&gt;Shortcut: O&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Bild in Originalgröße zeigen&lt;br /&gt;Tastenkürzel: O&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Zoom in&lt;br /&gt;Shortcut: +&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Vergrößern&lt;br /&gt;Tastenkürzel: +&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Zoom Out&lt;br /&gt;Shortcut: -&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Verkleinern&lt;br /&gt;Tastenkürzel: -&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>Image Viewer Tool Bar</source>
        <translation>Werkzeugleiste des Bildbetrachters</translation>
    </message>
</context>
<context>
    <name>InfoDialogForm</name>
    <message>
        <location filename="../../ui/ui_base/tooltip/InfoDialogForm.ui" line="+23"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>InfoPanelForm</name>
    <message>
        <location filename="../../ui/ui_base/panel/InfoPanelForm.ui" line="+23"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <location line="+203"/>
        <source>More...</source>
        <translation>Mehr …</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::AState</name>
    <message>
        <location filename="../../app/app_create/pages/AState.cpp" line="+78"/>
        <source>Cancel this project?</source>
        <translation>Dieses Projekt abbrechen?</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>The project was closed.</source>
        <translation>Das Projekt wurde geschlossen.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::AddPhotosCommand</name>
    <message>
        <location filename="../../app/app_create/photos/AddPhotosCommand.cpp" line="+18"/>
        <location line="+11"/>
        <location line="+1"/>
        <source>Add photos</source>
        <translation>Fotos hinzufügen</translation>
    </message>
    <message>
        <location line="-11"/>
        <source>JPEG photos (*.jpg *.JPG)</source>
        <translation>JPEG-Fotos (*.jpg *.JPG)</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::CloudCreateModelFlyout</name>
    <message>
        <location filename="../../app/app_create/cloud/CloudCreateModelFlyout.cpp" line="+104"/>
        <source>Free</source>
        <translation>Kostenlos</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Charged in cloud credits</source>
        <translation>Abrechnung in Cloud-Credits</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 cloud credits</source>
        <translation>%1 Cloud-Credits</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Network error! Please try again later.</source>
        <translation>Netzwerkfehler! Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sorry! You need to sign in to continue.</source>
        <translation>Entschuldigung! Sie müssen sich anmelden, um fortzufahren.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sorry! You have less than %1 cloud credits and are unable to use this feature.</source>
        <translation>Entschuldigung! Sie haben weniger als %1 Cloud-Credits und können diese Funktion nicht nutzen.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::CloudCreateViewController</name>
    <message>
        <location filename="../../app/app_create/pages/CloudCreateViewController.cpp" line="+88"/>
        <source>The model was not ordered</source>
        <translation>Das Modell wurde nicht bestellt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please sign in to the cloud to order the model.</source>
        <translation>Bitte melden Sie sich in der Cloud an, um das Modell zu bestellen.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Nubeo DriveError</source>
        <translation>Nubeo-Laufwerksfehler</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Failed to create folder &apos;%1&apos;.
Please select another name.</source>
        <translation>Der Ordner &apos;%1&apos; konnte nicht erstellt werden.
Bitte wählen Sie einen anderen Namen.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::CloudUploadFollower</name>
    <message>
        <location filename="../../app/app_create/cloud/CloudUploadFollower.cpp" line="+176"/>
        <source>The upload was cancelled; photos left to upload: %1.</source>
        <translation>Das Hochladen wurde abgebrochen; noch hochzuladende Fotos: %1.</translation>
    </message>
    <message>
        <location line="+58"/>
        <source>You are signed out of the cloud.</source>
        <translation>Sie sind von der Cloud abgemeldet.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The cloud folder of the project cannot be made or written.</source>
        <translation>Der Cloud-Ordner des Projekts kann nicht angelegt oder beschrieben werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A photo could not be read.</source>
        <translation>Ein Foto konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The cloud did not take every photo, even after several attempts.</source>
        <translation>Die Cloud hat auch nach mehreren Versuchen nicht alle Fotos angenommen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The upload was cancelled.</source>
        <translation>Das Hochladen wurde abgebrochen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The upload failed.</source>
        <translation>Das Hochladen ist fehlgeschlagen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Photos not uploaded, kept in the project to upload: %1.</source>
        <translation>Nicht hochgeladene Fotos, im Projekt zum Hochladen behalten: %1.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::CreateMeshCommand</name>
    <message>
        <location filename="../../app/app_create/jobs/CreateMeshCommand.cpp" line="+50"/>
        <source>This may take a while to process.
Do you really want to continue?</source>
        <translation>Die Verarbeitung kann eine Weile dauern.
Möchten Sie wirklich fortfahren?</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::CreateModelFlyout</name>
    <message>
        <location filename="../../app/app_create/jobs/CreateModelFlyout.cpp" line="+46"/>
        <source>Model name may only contain letters(A-Z, a-z),
digits(0-9), dash(-) or underscore (_).</source>
        <translation>Der Modellname darf nur Buchstaben (A-Z, a-z),
Ziffern (0-9), Bindestriche (-) oder Unterstriche (_) enthalten.</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>The model name is empty!</source>
        <translation>Der Modellname ist leer!</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Model name is not valid.</source>
        <translation>Der Modellname ist ungültig.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::CreateProjectPanel</name>
    <message>
        <location filename="../../app/app_create/pages/CreateProjectPanel.cpp" line="+109"/>
        <source>Uploading the photos: %1 of %2 sent.</source>
        <translation>Fotos werden hochgeladen: %1 von %2 gesendet.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Preparing the upload...</source>
        <translation>Hochladen wird vorbereitet...</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>All photos were uploaded.</source>
        <translation>Alle Fotos wurden hochgeladen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The upload did not finish.</source>
        <translation>Das Hochladen wurde nicht abgeschlossen.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Add photos</source>
        <translation>Fotos hinzufügen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>JPEG photos (*.jpg *.JPG)</source>
        <translation>JPEG-Fotos (*.jpg *.JPG)</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Add the photos of the object; the model is made in the cloud.</source>
        <translation>Fügen Sie die Fotos des Objekts hinzu; das Modell wird in der Cloud erstellt.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add the photos of the object; the model is made on this workstation.</source>
        <translation>Fügen Sie die Fotos des Objekts hinzu; das Modell wird auf diesem Computer erstellt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reading the photos...</source>
        <translation>Fotos werden gelesen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose the photos to use, then create the model.</source>
        <translation>Wählen Sie die zu verwendenden Fotos aus und erstellen Sie dann das Modell.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The photos are being uploaded and the model is ordered.</source>
        <translation>Die Fotos werden hochgeladen und das Modell wird in Auftrag gegeben.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The photos are in the cloud, which is making the model.</source>
        <translation>Die Fotos sind in der Cloud, die das Modell erstellt.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The model is being made on this workstation.</source>
        <translation>Das Modell wird auf diesem Computer erstellt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The model cannot be made on this workstation yet.</source>
        <translation>Das Modell kann auf diesem Computer noch nicht erstellt werden.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1 was left out: it %2.</source>
        <translation>%1 wurde ausgelassen: Es %2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Photos that could not be used: %1.</source>
        <translation>Fotos, die nicht verwendet werden konnten: %1.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>No photo was added: the project would hold %1 photos, the limit is %2.</source>
        <translation>Es wurde kein Foto hinzugefügt: Das Projekt würde %1 Fotos enthalten, die Höchstzahl ist %2.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Project folder: none chosen</source>
        <translation>Projektordner: keiner gewählt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Project folder: %1</source>
        <translation>Projektordner: %1</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::CreateViewController</name>
    <message>
        <location filename="../../app/app_create/pages/CreateViewController.cpp" line="+90"/>
        <source>The project carries no creation parameters.</source>
        <translation>Das Projekt enthält keine Erstellungsparameter.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The project holds no photos.</source>
        <translation>Das Projekt enthält keine Fotos.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The project holds no photos to upload.</source>
        <translation>Das Projekt enthält keine Fotos zum Hochladen.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::DragNDropWidget</name>
    <message>
        <location filename="../../app/app_create/photos/DragNDropWidget.cpp" line="+30"/>
        <source>JPEG photos (*.jpg *.JPG)</source>
        <translation>JPEG-Fotos (*.jpg *.JPG)</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::LocalCreationRun</name>
    <message>
        <location filename="../../app/app_create/local/LocalCreationRun.cpp" line="+86"/>
        <source>A local reconstruction is running already; wait for it to end or cancel it.</source>
        <translation>Eine lokale Rekonstruktion läuft bereits; warten Sie, bis sie endet, oder brechen Sie sie ab.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Photos are being validated on this workstation; create the model when that is done.</source>
        <translation>Auf diesem Rechner werden gerade Fotos geprüft; erstellen Sie das Modell, wenn das abgeschlossen ist.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::MainState</name>
    <message>
        <location filename="../../app/app_create/pages/MainState.cpp" line="+77"/>
        <source>no folder was given</source>
        <translation>es wurde kein Ordner angegeben</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>it is a file, not a folder</source>
        <translation>es handelt sich um eine Datei, nicht um einen Ordner</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it cannot be created</source>
        <translation>er kann nicht angelegt werden</translation>
    </message>
    <message>
        <location line="+295"/>
        <source>Cancel this project?</source>
        <translation>Dieses Projekt abbrechen?</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>The project folder &quot;%1&quot; cannot be written: %2.</source>
        <translation>In den Projektordner „%1“ kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <location line="+191"/>
        <source>is not a JPEG photo (.jpg)</source>
        <translation>ist kein JPEG-Foto (.jpg)</translation>
    </message>
    <message>
        <location line="-12"/>
        <source>has the name of a photo already in the project</source>
        <translation>trägt den Namen eines Fotos, das bereits im Projekt ist</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>Too many photos</source>
        <translation>Zu viele Fotos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The project would hold %1 photos, but at most %2 are allowed. No photo was added.</source>
        <translation>Das Projekt würde %1 Fotos enthalten, erlaubt sind jedoch höchstens %2. Es wurde kein Foto hinzugefügt.</translation>
    </message>
    <message>
        <location line="-19"/>
        <location line="+495"/>
        <source>a different photo of that name is already in the cloud folder</source>
        <translation>im Cloud-Ordner liegt bereits ein anderes Foto dieses Namens</translation>
    </message>
    <message>
        <location line="+190"/>
        <source>The photos could not be uploaded</source>
        <translation>Die Fotos konnten nicht hochgeladen werden</translation>
    </message>
    <message>
        <location line="-486"/>
        <source>The photos are still being read.</source>
        <translation>Die Fotos werden noch gelesen.</translation>
    </message>
    <message>
        <location line="-671"/>
        <source>The cloud storage did not take the photos that replace the folder&apos;s ones: %1.</source>
        <translation>Der Cloud-Speicher hat die Fotos, die die des Ordners ersetzen, nicht angenommen: %1.</translation>
    </message>
    <message>
        <location line="+529"/>
        <source>Duplicate file names are found.</source>
        <translation>Es wurden doppelte Dateinamen gefunden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Click &quot;Cancel&quot; to cancel this operation.
Click &quot;No&quot; to add non-duplicate files only.
Click &quot;Yes&quot; to overwrite existing files.</source>
        <translation>Klicken Sie auf &quot;Abbrechen&quot;, um diesen Vorgang abzubrechen.
Klicken Sie auf &quot;Nein&quot;, um nur Dateien ohne doppelte Namen hinzuzufügen.
Klicken Sie auf &quot;Ja&quot;, um vorhandene Dateien zu überschreiben.</translation>
    </message>
    <message>
        <location line="+147"/>
        <location line="+96"/>
        <source>Please select at least %1 photos.</source>
        <translation>Bitte wählen Sie mindestens %1 Fotos aus.</translation>
    </message>
    <message>
        <location line="-4"/>
        <location line="+66"/>
        <location line="+334"/>
        <source>Please select some photos.</source>
        <translation>Bitte wählen Sie einige Fotos aus.</translation>
    </message>
    <message>
        <location line="-420"/>
        <location line="+29"/>
        <location line="+20"/>
        <source>The page has no controller.</source>
        <translation>Die Seite hat keinen Controller.</translation>
    </message>
    <message>
        <location line="-544"/>
        <source>Project folder</source>
        <translation>Projektordner</translation>
    </message>
    <message>
        <location line="+545"/>
        <source>The model could not be ordered</source>
        <translation>Das Modell konnte nicht in Auftrag gegeben werden</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The photos that replace the folder&apos;s ones are still being written.</source>
        <translation>Die Fotos, die die des Ordners ersetzen, werden noch geschrieben.</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>The task manager did not start the job.</source>
        <translation>Die Auftragsverwaltung hat den Auftrag nicht gestartet.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Please choose a project folder for the model.</source>
        <translation>Bitte wählen Sie einen Projektordner für das Modell.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Local reconstruction is not available in this program yet; nothing was started and the project is kept.</source>
        <translation>Die lokale Rekonstruktion ist in diesem Programm noch nicht verfügbar; es wurde nichts gestartet, und das Projekt bleibt erhalten.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The model could not be made</source>
        <translation>Das Modell konnte nicht erstellt werden</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::PhotoLimitFlyout</name>
    <message>
        <location filename="../../app/app_create/local/PhotoLimitFlyout.cpp" line="+34"/>
        <source>Graphics card with 4GB or more video RAM
</source>
        <translation>Grafikkarte mit 4GB oder mehr Grafikspeicher
</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Current graphics card: </source>
        <translation>Aktuelle Grafikkarte: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vendor: </source>
        <translation>Hersteller: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Memory available: </source>
        <translation>Verfügbarer Speicher: </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>64GB or more system RAM
</source>
        <translation>64GB oder mehr Arbeitsspeicher
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Current System Memory available: </source>
        <translation>Derzeit verfügbarer Arbeitsspeicher: </translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Minimum specifications:
</source>
        <translation>Mindestanforderungen:
</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>System requirements not met!
</source>
        <translation>Systemanforderungen nicht erfüllt!
</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::PhotoPreview</name>
    <message>
        <location filename="../../app/app_create/photos/PhotoPreview.cpp" line="+656"/>
        <source>Photo validation</source>
        <translation>Fotoprüfung</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The previous validation is still ending. Try again in a moment.</source>
        <translation>Die vorige Prüfung wird noch beendet. Versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The chosen photos are being validated already.</source>
        <translation>Die gewählten Fotos werden bereits geprüft.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>A model is being made on this workstation. Validate the photos when it is done.</source>
        <translation>Auf diesem Rechner wird gerade ein Modell erstellt. Prüfen Sie die Fotos, wenn das abgeschlossen ist.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The photos are still being read. Try again when all show.</source>
        <translation>Die Fotos werden noch gelesen. Versuchen Sie es erneut, wenn alle angezeigt werden.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>There are not enough images to validate!</source>
        <translation>Es gibt nicht genügend Bilder für die Prüfung!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please add at least %1 images.</source>
        <translation>Bitte fügen Sie mindestens %1 Bilder hinzu.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>There are too many images to validate!</source>
        <translation>Es gibt zu viele Bilder für die Prüfung!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Please choose at most %1 images.</source>
        <translation>Bitte wählen Sie höchstens %1 Bilder.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Do you want to start photo validation process?</source>
        <translation>Möchten Sie die Fotoprüfung starten?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>This may take a while to complete.</source>
        <translation>Das kann eine Weile dauern.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Validating photos...</source>
        <translation>Fotos werden geprüft...</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>None of the photos could be stitched together.</source>
        <translation>Keines der Fotos ließ sich mit anderen zusammenfügen.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Group %1 (%2): stitched only among themselves, too few features in common with the photos of group 1; left out of the model.</source>
        <translation>Gruppe %1 (%2): nur untereinander verbunden, zu wenige gemeinsame Merkmale mit den Fotos von Gruppe 1; nicht im Modell.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Not placed (%1): too few features in common with any other photo; left out of the model.</source>
        <translation>Nicht platziert (%1): zu wenige gemeinsame Merkmale mit anderen Fotos; nicht im Modell.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Group 1 (%1 photos) makes the model.</source>
        <translation>Gruppe 1 (%1 Fotos) ergibt das Modell.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Photo validation failed</source>
        <translation>Fotoprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Photo validation is completed</source>
        <translation>Fotoprüfung abgeschlossen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>All of the %1 photos stitched well.</source>
        <translation>Alle %1 Fotos ließen sich gut zusammenfügen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 photo(s) did not stitch. If possible,
retake them for better results.</source>
        <translation>%1 Foto(s) ließen sich nicht zusammenfügen. Nehmen Sie sie
für bessere Ergebnisse nach Möglichkeit neu auf.</translation>
    </message>
    <message>
        <location line="+112"/>
        <source>We cannot create model without photos.</source>
        <translation>Ohne Fotos kann kein Modell erstellt werden.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Mesh creation is limited to %1 photos.</source>
        <translation>Die Netzerstellung ist auf %1 Fotos begrenzt.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A model needs at least %1 chosen photos.</source>
        <translation>Ein Modell braucht mindestens %1 gewählte Fotos.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>File Error!</source>
        <translation>Dateifehler!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unable to process files from this location
File: %1</source>
        <translation>Dateien an diesem Ort können nicht verarbeitet werden
Datei: %1</translation>
    </message>
</context>
<context>
    <name>Kvl::AppCreate::PhotoProjectionFlyout</name>
    <message>
        <location filename="../../app/app_create/local/PhotoProjectionFlyout.cpp" line="+145"/>
        <source>A model is being made or photos are being validated on this workstation. Reproject the textures when that is done.</source>
        <translation>Auf dieser Arbeitsstation wird gerade ein Modell erstellt oder Fotos werden geprüft. Projizieren Sie die Texturen neu, wenn das abgeschlossen ist.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardListModel</name>
    <message>
        <location filename="../../app/app_dashboard/DashboardListModel.cpp" line="+131"/>
        <source>Remove the model from the list. Continue?</source>
        <translation>Das Modell wird aus der Liste entfernt. Fortfahren?</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The mesh file will NOT be deleted.</source>
        <translation>Die Netzdatei wird NICHT gelöscht.</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Keep</source>
        <translation>Behalten</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file is not there any more.</source>
        <translation>Die Datei ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1
Remove it from the list? The list entry is all that goes.</source>
        <translation>%1
Aus der Liste entfernen? Nur der Listeneintrag wird entfernt.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The folder %1 is not there any more.</source>
        <translation>Der Ordner %1 ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The folder %1 could not be shown.</source>
        <translation>Der Ordner %1 konnte nicht angezeigt werden.</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>&quot;%1&quot; is not a file name.</source>
        <translation>„%1“ ist kein Dateiname.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The file %1 is not there any more.</source>
        <translation>Die Datei %1 ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A file named %1 is already there; nothing was renamed.</source>
        <translation>Eine Datei namens %1 ist bereits vorhanden; es wurde nichts umbenannt.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The file could not be renamed: %1</source>
        <translation>Die Datei konnte nicht umbenannt werden: %1</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>New name:</source>
        <translation>Neuer Name:</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Show in Folder</source>
        <translation>Im Ordner anzeigen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rename...</source>
        <translation>Umbenennen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remove from List</source>
        <translation>Aus der Liste entfernen</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardMainState</name>
    <message>
        <location filename="../../app/app_dashboard/DashboardMainState.cpp" line="+404"/>
        <source>the sign-in service cannot be reached.</source>
        <translation>der Anmeldedienst ist nicht erreichbar.</translation>
    </message>
    <message>
        <location line="-23"/>
        <location line="+24"/>
        <source>there is no connection to the internet.</source>
        <translation>es besteht keine Verbindung zum Internet.</translation>
    </message>
    <message>
        <location line="-23"/>
        <source>the cloud storage did not accept the sign-in.</source>
        <translation>der Cloud-Speicher hat die Anmeldung nicht angenommen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the sign-in service did not answer in time.</source>
        <translation>der Anmeldedienst hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <location line="+173"/>
        <source>You are going to empty trash on your Nubeo Drive. Continue?</source>
        <translation>Sie sind dabei, den Papierkorb Ihres Nubeo Drive zu leeren. Fortfahren?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>All files in your trash bin will be permanently deleted.</source>
        <translation>Alle Dateien in Ihrem Papierkorb werden endgültig gelöscht.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Failed to empty trash.</source>
        <translation>Der Papierkorb konnte nicht geleert werden.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Please try again later</source>
        <translation>Bitte versuchen Sie es später erneut</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardNubeoListModel</name>
    <message>
        <location filename="../../app/app_dashboard/DashboardNubeoListModel.cpp" line="+919"/>
        <source>Delete Model</source>
        <translation>Modell löschen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete Project</source>
        <translation>Projekt löschen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Project folder may contain photos and other models!</source>
        <translation>Der Projektordner kann Fotos und andere Modelle enthalten!</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Sign in to delete cloud projects.</source>
        <translation>Melden Sie sich an, um Cloud-Projekte zu löschen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The project has no cloud folder to delete.</source>
        <translation>Das Projekt hat keinen Cloud-Ordner, der gelöscht werden könnte.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The cloud folder could not be deleted. Please try again later.</source>
        <translation>Der Cloud-Ordner konnte nicht gelöscht werden. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Task retry coming soon.</source>
        <translation>Das Wiederholen von Aufträgen ist bald verfügbar.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Downloading is not available in this program.</source>
        <translation>Herunterladen ist in diesem Programm nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardNubeoTaskManager</name>
    <message>
        <location filename="../../app/app_dashboard/tasks/DashboardNubeoTaskManager.cpp" line="+158"/>
        <source>The cloud projects could not be listed.</source>
        <translation>Die Cloud-Projekte konnten nicht aufgelistet werden.</translation>
    </message>
    <message>
        <location line="+98"/>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardNubeoThumbnail</name>
    <message>
        <location filename="../../app/app_create/photos/PhotoItemPainter.cpp" line="+122"/>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+96"/>
        <source>Ready to download</source>
        <translation>Bereit zum Herunterladen</translation>
    </message>
    <message>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+151"/>
        <source>Invalid task</source>
        <translation>Ungültiger Auftrag</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <location filename="../../app/app_create/photos/PhotoItemPainter.cpp" line="+81"/>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+0"/>
        <source>Preparing to upload...</source>
        <translation>Hochladen wird vorbereitet...</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+0"/>
        <source>Uploading %1</source>
        <translation>%1 wird hochgeladen</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+3"/>
        <source>Preparing to download...</source>
        <translation>Herunterladen wird vorbereitet...</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+0"/>
        <source>Downloading %1</source>
        <translation>%1 wird heruntergeladen</translation>
    </message>
    <message>
        <location line="+5"/>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+4"/>
        <source>Registering %1</source>
        <translation>%1 wird registriert</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+2"/>
        <source>Waiting in queue...</source>
        <translation>Warten in der Warteschlange...</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+2"/>
        <source>Processing %1</source>
        <translation>%1 wird verarbeitet</translation>
    </message>
    <message>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+2"/>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <location filename="../../app/app_create/photos/PhotoItemPainter.cpp" line="+10"/>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+7"/>
        <source>Syncing %1</source>
        <translation>%1 wird synchronisiert</translation>
    </message>
    <message>
        <location filename="../../app/app_dashboard/DashboardNubeoThumbnail.cpp" line="+157"/>
        <source>&lt;table style=&quot;white-space: nowrap;&quot;&gt;&lt;tr&gt;&lt;td&gt;Project name:&lt;/td&gt;&lt;td&gt;%1&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Mesh file size:&lt;/td&gt;&lt;td&gt;%2&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Photos used:&lt;/td&gt;&lt;td&gt;%3&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</source>
        <translation>&lt;table style=&quot;white-space: nowrap;&quot;&gt;&lt;tr&gt;&lt;td&gt;Projektname:&lt;/td&gt;&lt;td&gt;%1&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Größe der Netzdatei:&lt;/td&gt;&lt;td&gt;%2&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;Verwendete Fotos:&lt;/td&gt;&lt;td&gt;%3&lt;/td&gt;&lt;/tr&gt;&lt;/table&gt;</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardPhotoProjectOption</name>
    <message>
        <location filename="../../app/app_create/cloud/DashboardPhotoProjectOption.cpp" line="+343"/>
        <source>We need a project name to continue.</source>
        <translation>Zum Fortfahren wird ein Projektname benötigt.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Duplicate project. Please select another name.</source>
        <translation>Das Projekt gibt es schon. Bitte wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Unable to create project folder. Please try it again later.</source>
        <translation>Der Projektordner kann nicht angelegt werden. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>This upload cannot be continued: it names no cloud folder.</source>
        <translation>Dieses Hochladen kann nicht fortgesetzt werden: es nennt keinen Cloud-Ordner.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardPreviewLoader</name>
    <message>
        <location filename="../../app/app_dashboard/DashboardPreviewLoader.cpp" line="+133"/>
        <source>The package does not read.</source>
        <translation>Das Paket lässt sich nicht lesen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The package is of an older version.</source>
        <translation>Das Paket hat eine ältere Version.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The package needs a newer program.</source>
        <translation>Das Paket erfordert eine neuere Programmversion.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The package is too large to draw.</source>
        <translation>Das Paket ist zu groß für die Darstellung.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Reading the package was cancelled.</source>
        <translation>Das Lesen des Pakets wurde abgebrochen.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The package holds no surface to draw.</source>
        <translation>Das Paket enthält keine darstellbare Oberfläche.</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>The file is not there any more.</source>
        <translation>Die Datei ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The file cannot be read.</source>
        <translation>Die Datei kann nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardSignInWidget</name>
    <message>
        <location filename="../../app/app_dashboard/DashboardSignInWidget.cpp" line="+16"/>
        <source>Sign in to see your cloud projects and follow their jobs.</source>
        <translation>Melden Sie sich an, um Ihre Cloud-Projekte zu sehen und ihre Aufträge zu verfolgen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+22"/>
        <source>Checking sign-in status...</source>
        <translation>Anmeldestatus wird geprüft...</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Signing in...</source>
        <translation>Anmeldung läuft...</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Sign-in failed: %1</source>
        <translation>Anmeldung fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardTaskDownloader</name>
    <message>
        <location filename="../../app/app_dashboard/tasks/DashboardTaskDownloader.cpp" line="+119"/>
        <location line="+63"/>
        <source>I can&apos;t create a file on your machine.</source>
        <translation>Ich kann auf Ihrem Computer keine Datei anlegen.</translation>
    </message>
    <message>
        <location line="-62"/>
        <location line="+63"/>
        <source>I may not have enough privilege or it&apos;s just a system error.</source>
        <translation>Möglicherweise fehlen mir die nötigen Rechte, oder es handelt sich einfach um einen Systemfehler.</translation>
    </message>
    <message>
        <location line="-12"/>
        <source>I can&apos;t extract your project
into the selected folder...</source>
        <translation>Ich kann Ihr Projekt nicht
in den gewählten Ordner entpacken...</translation>
    </message>
    <message>
        <location line="-67"/>
        <location line="+68"/>
        <source>Try downloading to a different location or
check permissions on the selected folder</source>
        <translation>Laden Sie es an einen anderen Ort herunter oder
prüfen Sie die Berechtigungen des gewählten Ordners</translation>
    </message>
    <message>
        <location line="-83"/>
        <source>The model of this project is not listed yet.</source>
        <translation>Das Modell dieses Projekts ist noch nicht aufgeführt.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The cloud list is being brought up to date; try the download again in a moment.</source>
        <translation>Die Cloud-Liste wird gerade aktualisiert; versuchen Sie das Herunterladen gleich noch einmal.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>I can&apos;t create the folder &quot;%1&quot; for your project.</source>
        <translation>Ich kann den Ordner &quot;%1&quot; für Ihr Projekt nicht anlegen.</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>I can&apos;t download the mesh.</source>
        <translation>Ich kann das 3D-Netz nicht herunterladen.</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>I can&apos;t find the 3D mesh file.
Want to try downloading it again?</source>
        <translation>Ich finde die 3D-Netzdatei nicht.
Möchten Sie sie erneut herunterladen?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>It may have corrupted during download, but if the
problem continues cancel and try re-creating the mesh</source>
        <translation>Sie wurde beim Herunterladen eventuell beschädigt. Besteht das
Problem weiter, brechen Sie ab und erstellen Sie das Netz neu</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Select folder to extract mesh to</source>
        <translation>Ordner zum Entpacken des Netzes auswählen</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardThumbnail</name>
    <message>
        <location filename="../../app/app_dashboard/DashboardThumbnail.cpp" line="+135"/>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File is damaged</source>
        <translation>Datei ist beschädigt</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardThumbnailBase</name>
    <message>
        <location filename="../../app/app_dashboard/DashboardThumbnailBase.cpp" line="+30"/>
        <source>New</source>
        <translation>Neu</translation>
    </message>
</context>
<context>
    <name>Kvl::AppDashboard::DashboardWidget</name>
    <message>
        <location filename="../../app/app_dashboard/DashboardWidget.cpp" line="+109"/>
        <source>Create 3D</source>
        <translation>3D erstellen</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>My Computer</source>
        <translation>Mein Computer</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Browse for model</source>
        <translation>Modell suchen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Load a model</source>
        <translation>Modell laden</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>My Cloud Drive</source>
        <translation>Mein Cloud-Speicher</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Refresh Nubeo projects</source>
        <translation>Nubeo-Projekte aktualisieren</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Syncing projects...</source>
        <translation>Projekte werden abgeglichen...</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Ascending</source>
        <translation>Aufsteigend</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Descending</source>
        <translation>Absteigend</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Free space and size of your cloud drive</source>
        <translation>Freier Speicher und Größe Ihres Cloud-Laufwerks</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Empty Trash</source>
        <translation>Papierkorb leeren</translation>
    </message>
    <message>
        <location line="+107"/>
        <source>Browse %1</source>
        <translation>%1 durchsuchen</translation>
    </message>
</context>
<context>
    <name>Kvl::AppEdit::BrushOpsFlyout</name>
    <message>
        <location filename="../../app/app_edit/shape/BrushOpsFlyout.cpp" line="+29"/>
        <source>Rounded</source>
        <translation>Abgerundet</translation>
    </message>
</context>
<context>
    <name>Kvl::AppEdit::DecimationFlyout</name>
    <message>
        <location filename="../../app/app_edit/topology/DecimationFlyout.cpp" line="+42"/>
        <source>Current faces: %1</source>
        <translation>Aktuelle Flächen: %1</translation>
    </message>
</context>
<context>
    <name>Kvl::AppEdit::ExportCommand</name>
    <message>
        <location filename="../../app/app_edit/export/ExportCommand.cpp" line="+199"/>
        <source>The point cloud is less than 1 Meter</source>
        <translation>Die Punktwolke ist kleiner als 1 Meter</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Export to &apos;%1&apos; failed!</source>
        <translation>Export nach „%1“ fehlgeschlagen!</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Exporting model... %1%</source>
        <translation>Modell wird exportiert... %1%</translation>
    </message>
</context>
<context>
    <name>Kvl::AppEdit::ExportDecimationFlyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportDecimationFlyout.cpp" line="+140"/>
        <source>(%1 to %2)</source>
        <translation>(%1 bis %2)</translation>
    </message>
</context>
<context>
    <name>Kvl::AppEdit::ExportFlyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportFlyout.cpp" line="+563"/>
        <source>The target face count must lie between %1 and %2.</source>
        <translation>Die Ziel-Flächenzahl muss zwischen %1 und %2 liegen.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The video has no camera path: mark key frames or use the turntable.</source>
        <translation>Das Video hat keinen Kamerapfad: Schlüsselbilder markieren oder den Drehteller verwenden.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No export template is available.</source>
        <translation>Keine Exportvorlage verfügbar.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No export format is chosen.</source>
        <translation>Kein Exportformat gewählt.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The target face count is out of range.</source>
        <translation>Die Ziel-Flächenzahl liegt außerhalb des Bereichs.</translation>
    </message>
</context>
<context>
    <name>Kvl::AppEdit::ExportModelCommand</name>
    <message>
        <location filename="../../app/app_edit/export/ExportCommand.cpp" line="+16"/>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
</context>
<context>
    <name>Kvl::AppEdit::ExportOptionCommand</name>
    <message>
        <location line="+14"/>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
</context>
<context>
    <name>Kvl::AppEdit::ExportTemplateFlyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportTemplateFlyout.cpp" line="+81"/>
        <source>%1 Face count
%2 x %3 Texture resolution</source>
        <translation>%1 Flächen
%2 x %3 Texturauflösung</translation>
    </message>
</context>
<context>
    <name>Kvl::AppEdit::ExportVideoFlyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportVideoFlyout.cpp" line="+183"/>
        <source>Mark key frame</source>
        <translation>Schlüsselbild markieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mark key frame (%1)</source>
        <translation>Schlüsselbild markieren (%1)</translation>
    </message>
</context>
<context>
    <name>Kvl::AppEdit::PublishToGalleryCommand</name>
    <message>
        <location filename="../../app/app_edit/publish/PublishToGalleryCommand.cpp" line="+161"/>
        <source>Publishing ...</source>
        <translation>Wird veröffentlicht ...</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Model published</source>
        <translation>Modell veröffentlicht</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Publish failed</source>
        <translation>Veröffentlichung fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>Kvl::KvlMainWindow</name>
    <message>
        <location filename="../KvlMainWindow.cpp" line="+119"/>
        <source>Show the shortcut keys</source>
        <translation>Tastenkürzel anzeigen</translation>
    </message>
    <message>
        <location line="+128"/>
        <source>Show the class and name of the control under the mouse</source>
        <translation>Klasse und Namen des Bedienelements unter der Maus anzeigen</translation>
    </message>
    <message>
        <location line="-89"/>
        <source>Kelvra</source>
        <translation>Kelvra</translation>
    </message>
    <message>
        <location line="+210"/>
        <source>Kelvra opens one file at a time; these were not opened: %1</source>
        <translation>Kelvra öffnet eine Datei auf einmal; diese wurden nicht geöffnet: %1</translation>
    </message>
    <message>
        <location line="+337"/>
        <source>Samples</source>
        <translation>Beispiele</translation>
    </message>
</context>
<context>
    <name>Kvl::ProgramStartup</name>
    <message>
        <location filename="../ProgramStartup.cpp" line="+227"/>
        <source>Kelvra cannot start: the graphics system did not initialise.</source>
        <translation>Kelvra kann nicht starten: Das Grafiksystem ließ sich nicht initialisieren.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Kelvra could not start its services; the log says why.</source>
        <translation>Kelvra konnte seine Dienste nicht starten; das Protokoll nennt den Grund.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Kelvra cannot start: </source>
        <translation>Kelvra kann nicht starten: </translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Kelvra cannot start: the document service did not start.</source>
        <translation>Kelvra kann nicht starten: Der Dokumentdienst ist nicht gestartet.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Kelvra cannot start: its main window could not be set up.</source>
        <translation>Kelvra kann nicht starten: Das Hauptfenster ließ sich nicht einrichten.</translation>
    </message>
</context>
<context>
    <name>Kvl::Resource::String</name>
    <message>
        <location filename="../../common/common_res/String.cpp" line="+50"/>
        <source>Ostrel Kelvra Model</source>
        <translation>Ostrel-Kelvra-Modell</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ostrel Lidora Project Files</source>
        <translation>Ostrel-Lidora-Projektdateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OBJ Files</source>
        <translation>OBJ-Dateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PLY Files - mesh only</source>
        <translation>PLY-Dateien – nur Netz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FBX Files</source>
        <translation>FBX-Dateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OFF Files</source>
        <translation>OFF-Dateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>STL Files</source>
        <translation>STL-Dateien</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>All Supported Files </source>
        <translation>Alle unterstützten Dateien </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dynamic tools</source>
        <translation>Dynamische Werkzeuge</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+474"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location line="-473"/>
        <location line="+475"/>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location line="-474"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+32"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location line="-31"/>
        <location line="+1"/>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Dashboard</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Download the newest version of Ostrel® Kelvra!</source>
        <translation>Laden Sie die neueste Version von Ostrel® Kelvra herunter!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed to check for updates. Please try again later.</source>
        <translation>Die Suche nach Aktualisierungen ist fehlgeschlagen. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The list of updates did not pass its signature check and was not used.</source>
        <translation>Die Liste der Aktualisierungen hat die Signaturprüfung nicht bestanden und wurde nicht verwendet.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Your Kelvra is up-to-date.</source>
        <translation>Ihr Kelvra ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Click here to update Ostrel® Kelvra!</source>
        <translation>Klicken Sie hier, um Ostrel® Kelvra zu aktualisieren!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Check for Updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Installed version:</source>
        <translation>Installierte Version:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Latest version:</source>
        <translation>Neueste Version:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sign In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sign Out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open a model</source>
        <translation>Ein Modell öffnen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Close this model</source>
        <translation>Dieses Modell schließen</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+63"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location line="-62"/>
        <source>Save model</source>
        <translation>Modell speichern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save As</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save model as...</source>
        <translation>Modell speichern unter …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open File</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shortcut Keys</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Product Version: </source>
        <translation>Produktversion: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Photo file not found.</source>
        <translation>Fotodatei nicht gefunden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mission accomplished!</source>
        <translation>Geschafft!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Your feedback has been sent, and we may be&lt;br&gt;in touch with followup questions. Thanks!</source>
        <translation>Ihr Feedback wurde gesendet; vielleicht melden wir&lt;br&gt;uns mit Rückfragen bei Ihnen. Danke!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Transmission error :(</source>
        <translation>Übertragungsfehler :(</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Try again when your connection returns</source>
        <translation>Versuchen Sie es erneut, sobald die Verbindung wieder besteht</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>We love feedback!</source>
        <translation>Wir freuen uns über Feedback!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Email address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>What did you encounter?&lt;br&gt;Tell us exactly what happened here...</source>
        <translation>Worauf sind Sie gestoßen?&lt;br&gt;Beschreiben Sie hier genau, was passiert ist …</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Tell us what you are using Ostrel Kelvra for,&lt;br&gt;and what more you would like to see in it!&lt;br&gt;(info like industry, workflow, etc is helpful also)</source>
        <translation>Erzählen Sie uns, wofür Sie Ostrel Kelvra verwenden&lt;br&gt;und was Sie sich darin noch wünschen!&lt;br&gt;(Angaben wie Branche, Arbeitsablauf usw. helfen ebenfalls)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Submit a: </source>
        <translation>Senden: </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Product Issue </source>
        <translation>Produktproblem </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Feature Request </source>
        <translation>Funktionswunsch </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Send Feedback!</source>
        <translation>Feedback senden!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>I agree that Ostrel may contact me regarding my feedback via email.</source>
        <translation>Ich bin einverstanden, dass Ostrel mich zu meinem Feedback per E-Mail kontaktiert.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>I allow Ostrel to send me product news.</source>
        <translation>Ostrel darf mir Produktneuigkeiten senden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hide the Samples Panel</source>
        <translation>Beispielbereich ausblenden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>File does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mesh format is not supported.</source>
        <translation>Das Netzformat wird nicht unterstützt.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File is not readable.</source>
        <translation>Die Datei ist nicht lesbar.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File is not writable.</source>
        <translation>Die Datei ist nicht beschreibbar.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>File is not writable. 
QVM file version upgrade failed.</source>
        <translation>Die Datei ist nicht beschreibbar. 
Die Aktualisierung der QVM-Dateiversion ist fehlgeschlagen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QVM file version upgrade failed.</source>
        <translation>Die Aktualisierung der QVM-Dateiversion ist fehlgeschlagen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mesh conversion failed.</source>
        <translation>Die Netzkonvertierung ist fehlgeschlagen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mesh version not supported.</source>
        <translation>Die Netzversion wird nicht unterstützt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This mesh requires an update to the latest version of Kelvra.</source>
        <translation>Dieses Netz erfordert eine Aktualisierung auf die neueste Version von Kelvra.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unable to load mesh.</source>
        <translation>Das Netz kann nicht geladen werden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Some issues were found with the qvm.</source>
        <translation>In der QVM-Datei wurden Probleme gefunden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Attempt to repair?</source>
        <translation>Reparatur versuchen?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Repairing the package ...</source>
        <translation>Paket wird repariert ...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Failed to repair the qvm.</source>
        <translation>Die QVM-Datei konnte nicht repariert werden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Importing the %1.</source>
        <translation>%1 wird importiert.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%2 already exists.</source>
        <translation>%2 ist bereits vorhanden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Want to save changes before you leave?</source>
        <translation>Möchten Sie die Änderungen vor dem Verlassen speichern?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Loading model...</source>
        <translation>Modell wird geladen …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Converting mesh ...</source>
        <translation>Netz wird konvertiert …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Optimizing mesh ...</source>
        <translation>Netz wird optimiert …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Don&apos;t Save</source>
        <translation>Nicht speichern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save File As</source>
        <translation>Datei speichern unter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There is no model to save.</source>
        <translation>Es gibt kein Modell zum Speichern.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mesh failed to save.</source>
        <translation>Das Netz konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Saving mesh ...</source>
        <translation>Netz wird gespeichert …</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Done saving mesh.</source>
        <translation>Netz gespeichert.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Visualization</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Navigation tools&lt;br&gt;Shortcut: Home</source>
        <translation>Navigationswerkzeuge&lt;br&gt;Tastenkürzel: Pos1</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+241"/>
        <source>Selection</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <location line="-240"/>
        <source>Analyze</source>
        <translation>Analysieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Diagnostics</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Detect and fix model issues</source>
        <translation>Modellfehler finden und beheben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Detect issues</source>
        <translation>Fehler suchen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Detect issues (no defects)</source>
        <translation>Fehler suchen (keine Defekte)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Measure</source>
        <translation>Messen</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Measure distance</source>
        <translation>Abstand messen</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <location line="+1"/>
        <source>Mesh report</source>
        <translation>Netzbericht</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Home</source>
        <translation>Startansicht</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fit to view&lt;br&gt;Shortcut: Home</source>
        <translation>In Ansicht einpassen&lt;br&gt;Tastenkürzel: Pos1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Zoom&lt;br&gt;Shortcut: Z held + left drag</source>
        <translation>Zoom&lt;br&gt;Tastenkürzel: Z gedrückt + Linksziehen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pan</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pan&lt;br&gt;Shortcut: X held + left drag</source>
        <translation>Verschieben&lt;br&gt;Tastenkürzel: X gedrückt + Linksziehen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Orbit</source>
        <translation>Umkreisen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Orbit&lt;br&gt;Shortcut: C held + left drag</source>
        <translation>Umkreisen&lt;br&gt;Tastenkürzel: C gedrückt + Linksziehen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>First Person navigation mode</source>
        <translation>Navigation aus der Ich-Perspektive</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>First person navigation mode</source>
        <translation>Navigation aus der Ich-Perspektive</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Default navigation mode</source>
        <translation>Standard-Navigationsmodus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Orbit gimbal</source>
        <translation>Umkreisungs-Gimbal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Orbit gimbal&lt;br&gt;Shortcut: G</source>
        <translation>Umkreisungs-Gimbal&lt;br&gt;Tastenkürzel: G</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Solid</source>
        <translation>Schattiert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Solid&lt;br&gt;Shortcut: \</source>
        <translation>Schattiert&lt;br&gt;Tastenkürzel: \</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Solid with wireframe</source>
        <translation>Schattiert mit Drahtgitter</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Solid with wireframe&lt;br&gt;Shortcut: \</source>
        <translation>Schattiert mit Drahtgitter&lt;br&gt;Tastenkürzel: \</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Texture</source>
        <translation>Textur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Textured&lt;br&gt;Shortcut: \</source>
        <translation>Texturiert&lt;br&gt;Tastenkürzel: \</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Texture with wireframe</source>
        <translation>Textur mit Drahtgitter</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Textured with wireframe&lt;br&gt;Shortcut: \</source>
        <translation>Texturiert mit Drahtgitter&lt;br&gt;Tastenkürzel: \</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>X-ray</source>
        <translation>Röntgen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>X-ray&lt;br&gt;Shortcut: \</source>
        <translation>Röntgen&lt;br&gt;Tastenkürzel: \</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Display status Message</source>
        <translation>Statusmeldung anzeigen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Display status message</source>
        <translation>Statusmeldung anzeigen</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Turntable</source>
        <translation>Drehteller</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Orthographic projection</source>
        <translation>Orthografische Projektion</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Orthographic projection&lt;br&gt;Shortcut: O</source>
        <translation>Orthografische Projektion&lt;br&gt;Tastenkürzel: O</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Ortho views</source>
        <translation>Orthoansichten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Camera Positions</source>
        <translation>Kamerapositionen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Camera positions&lt;br&gt;Shortcut: K&lt;br&gt;Change size: +/-</source>
        <translation>Kamerapositionen&lt;br&gt;Tastenkürzel: K&lt;br&gt;Größe ändern: +/-</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Camera positions not available.&lt;br&gt;Please reconstruct model.</source>
        <translation>Keine Kamerapositionen vorhanden.&lt;br&gt;Bitte das Modell rekonstruieren.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>See through</source>
        <translation>Durchsicht</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>See through a model</source>
        <translation>Durch ein Modell hindurchsehen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Set brush Size</source>
        <translation>Pinselgröße festlegen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Set brush size</source>
        <translation>Pinselgröße festlegen</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Set theme</source>
        <translation>Farbschema festlegen</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Aligning mesh...</source>
        <translation>Netz wird ausgerichtet...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mesh alignment completed</source>
        <translation>Netzausrichtung abgeschlossen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mesh alignment failed</source>
        <translation>Netzausrichtung fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Retopologize</source>
        <translation>Retopologisieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Undo&lt;br&gt;Shortcut: Ctrl+Z</source>
        <translation>Rückgängig&lt;br&gt;Tastenkürzel: Strg+Z</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Redo&lt;br&gt;Shortcut: Ctrl+Y</source>
        <translation>Wiederholen&lt;br&gt;Tastenkürzel: Strg+Y</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The edit could not be undone</source>
        <translation>Die Bearbeitung konnte nicht rückgängig gemacht werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The edit could not be redone</source>
        <translation>Die Bearbeitung konnte nicht wiederholt werden</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Model settings</source>
        <translation>Modelleinstellungen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Set scene upright</source>
        <translation>Szene aufrichten</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Set scale &amp; units</source>
        <translation>Skalierung &amp; Einheiten festlegen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Scale &amp; units</source>
        <translation>Skalierung &amp; Einheiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scale and units set</source>
        <translation>Skalierung und Einheiten festgelegt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scale not set: the values give no finite scale factor between 0.000001 and 1000000</source>
        <translation>Skalierung nicht festgelegt: Die Werte ergeben keinen endlichen Skalierungsfaktor zwischen 0,000001 und 1000000</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Set coordinate system</source>
        <translation>Koordinatensystem festlegen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Click on the model to add a reference point.</source>
        <translation>Klicken Sie auf das Modell, um einen Referenzpunkt hinzuzufügen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Do you want to reset the coordinate system?</source>
        <translation>Möchten Sie das Koordinatensystem zurücksetzen?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This will clear all reference points.</source>
        <translation>Dadurch werden alle Referenzpunkte gelöscht.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not a number: the coordinate was left as it was</source>
        <translation>Keine Zahl: Die Koordinate wurde nicht geändert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete selection</source>
        <translation>Auswahl löschen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete selection&lt;br&gt;Shortcut: Del</source>
        <translation>Auswahl löschen&lt;br&gt;Tastenkürzel: Entf</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Delete unselected mesh</source>
        <translation>Nicht ausgewähltes Netz löschen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete unselected mesh&lt;br&gt;Shortcut: Shift+Del</source>
        <translation>Nicht ausgewähltes Netz löschen&lt;br&gt;Tastenkürzel: Umschalt+Entf</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unable to delete due to an error</source>
        <translation>Löschen wegen eines Fehlers nicht möglich</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Smooth</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Re-triangulate selection</source>
        <translation>Auswahl neu triangulieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Mesh re-triangulated</source>
        <translation>Netz neu trianguliert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unable to re-triangulate mesh due to an error</source>
        <translation>Netz kann wegen eines Fehlers nicht neu trianguliert werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Subdivide</source>
        <translation>Unterteilen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Subdivide selection</source>
        <translation>Auswahl unterteilen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Mesh subdivided</source>
        <translation>Netz unterteilt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unable to subdivide mesh due to an error</source>
        <translation>Netz kann wegen eines Fehlers nicht unterteilt werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hole fill</source>
        <translation>Lochfüllung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Flat</source>
        <translation>Flach</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fill holes in flat mode</source>
        <translation>Löcher flach füllen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fill holes in smooth mode</source>
        <translation>Löcher glatt füllen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hole of %1 edges</source>
        <translation>Loch mit %1 Kanten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No hole borders the selection</source>
        <translation>Kein Loch grenzt an die Auswahl</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unable to fill the selected holes</source>
        <translation>Die ausgewählten Löcher können nicht gefüllt werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Bridge</source>
        <translation>Brücke</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Bridge gaps</source>
        <translation>Lücken überbrücken</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed to create a bridge.</source>
        <translation>Die Brücke konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Smooth boundary</source>
        <translation>Rand glätten</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Unable to smooth the selected boundary</source>
        <translation>Der ausgewählte Rand kann nicht geglättet werden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Another edit is still running; try again when it has finished</source>
        <translation>Eine andere Bearbeitung läuft noch; versuchen Sie es erneut, wenn sie beendet ist</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Slice</source>
        <translation>Schneiden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Slice &amp; fill</source>
        <translation>Schneiden &amp; füllen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Slicing model</source>
        <translation>Modell wird geschnitten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Model sliced</source>
        <translation>Modell geschnitten</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unable to slice model due to an error</source>
        <translation>Modell kann wegen eines Fehlers nicht geschnitten werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Flip</source>
        <translation>Umkehren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Flip slice direction</source>
        <translation>Schnittrichtung umkehren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Whole model</source>
        <translation>Ganzes Modell</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Extrude selection</source>
        <translation>Auswahl extrudieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <location line="+1"/>
        <source>Extrude</source>
        <translation>Extrudieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select a boundary to extrude</source>
        <translation>Rand zum Extrudieren auswählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Extruding model</source>
        <translation>Modell wird extrudiert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Model extruded</source>
        <translation>Modell extrudiert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unable to extrude model due to an error</source>
        <translation>Modell kann wegen eines Fehlers nicht extrudiert werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <location line="+1"/>
        <source>Surface tools</source>
        <translation>Oberflächenwerkzeuge</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Keep the strokes?</source>
        <translation>Pinselstriche behalten?</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Some strokes are not committed yet. Commit them? No throws them away.</source>
        <translation>Einige Pinselstriche sind noch nicht übernommen. Jetzt übernehmen? „Nein“ verwirft sie.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The surface tools cannot work on this model</source>
        <translation>Die Oberflächenwerkzeuge können mit diesem Modell nicht arbeiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Fill holes</source>
        <translation>Löcher füllen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Refine...</source>
        <translation>Verfeinern...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fill...</source>
        <translation>Füllen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Decimate</source>
        <translation>Dezimieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Decimate mesh</source>
        <translation>Netz dezimieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Decimating model</source>
        <translation>Modell wird dezimiert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Model decimated</source>
        <translation>Modell dezimiert</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unable to decimate model due to an error</source>
        <translation>Modell kann wegen eines Fehlers nicht dezimiert werden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Nothing to decimate: the target is not below the current face count</source>
        <translation>Nichts zu dezimieren: das Ziel liegt nicht unter der aktuellen Flächenzahl</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Startup Screen...</source>
        <translation>Startbildschirm...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Discussion Forum</source>
        <translation>Diskussionsforum</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Learning Resources</source>
        <translation>Lernmaterial</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sample Datasets</source>
        <translation>Beispieldatensätze</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Check for Updates...</source>
        <translation>Nach Aktualisierungen suchen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Contact Us</source>
        <translation>Kontakt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Switch to Dashboard</source>
        <translation>Zur Übersicht wechseln</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Create 3D using</source>
        <translation>3D erstellen mit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Corvane Program...</source>
        <translation>Corvane-Programm...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>You need to open a mesh file before
accessing the mesh editing canvas.</source>
        <translation>Sie müssen zuerst eine Netzdatei öffnen,
bevor Sie die Netzbearbeitung nutzen können.</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+1"/>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Export model</source>
        <translation>Modell exportieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Quick export</source>
        <translation>Schnellexport</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export image</source>
        <translation>Bild exportieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export video</source>
        <translation>Video exportieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Optimize for:</source>
        <translation>Optimieren für:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Exporting model...</source>
        <translation>Modell wird exportiert...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export complete</source>
        <translation>Export abgeschlossen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export File</source>
        <translation>Datei exportieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OBJ(Quad) Files</source>
        <translation>OBJ(Quad)-Dateien</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>XYZ Files</source>
        <translation>XYZ-Dateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PTS Files</source>
        <translation>PTS-Dateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PNG Images</source>
        <translation>PNG-Bilder</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AVI Files</source>
        <translation>AVI-Dateien</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MKV Files</source>
        <translation>MKV-Dateien</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete this model from the list</source>
        <translation>Dieses Modell aus der Liste löschen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pause file upload</source>
        <translation>Hochladen der Datei anhalten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Resume file upload</source>
        <translation>Hochladen der Datei fortsetzen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete this model or the entire project folder</source>
        <translation>Dieses Modell oder den gesamten Projektordner löschen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel mesh creation of this project</source>
        <translation>Netzerstellung für dieses Projekt abbrechen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Download the mesh file from cloud</source>
        <translation>Netzdatei aus der Cloud herunterladen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel mesh creation?</source>
        <translation>Netzerstellung abbrechen?</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+1"/>
        <source>3D Print</source>
        <translation>3D-Druck</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Print settings</source>
        <translation>Druckeinstellungen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ostrel Tyvo</source>
        <translation>Ostrel Tyvo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exporting : </source>
        <translation>Exportieren : </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not enough system memory to complete computation. 
Please try increasing the layer thickness and/or scaling the model down.</source>
        <translation>Nicht genügend Arbeitsspeicher, um die Berechnung abzuschließen. 
Bitte erhöhen Sie die Schichtdicke und/oder verkleinern Sie das Modell.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Ostrel</source>
        <translation>Ostrel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tyvo</source>
        <translation>Tyvo</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Do you want to check for print issues?</source>
        <translation>Möchten Sie das Modell auf Druckprobleme prüfen?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Skip</source>
        <translation>Überspringen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unable to 3D print!</source>
        <translation>3D-Druck nicht möglich!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Use analysis tools to fix the model.</source>
        <translation>Beheben Sie die Probleme des Modells mit den Analysewerkzeugen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No print issues found: the model is ready to print.</source>
        <translation>Keine Druckprobleme gefunden: Das Modell ist bereit zum Drucken.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The model cannot be checked for print issues: the mesh analysis is not available.</source>
        <translation>Das Modell kann nicht auf Druckprobleme geprüft werden: Die Netzanalyse ist nicht verfügbar.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Print file written: %1</source>
        <translation>Druckdatei geschrieben: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There is no model to print.</source>
        <translation>Es gibt kein Modell zum Drucken.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The model (%1 x %2 x %3 %4) does not fit the build volume of %5 (%6 x %7 x %8 %4). Scale it down or use &quot;Auto-fit&quot;.</source>
        <translation>Das Modell (%1 x %2 x %3 %4) passt nicht in den Bauraum von %5 (%6 x %7 x %8 %4). Verkleinern Sie es oder verwenden Sie „Automatisch einpassen“.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Not enough free disk space in %1: %2 MB are needed, %3 MB are free.</source>
        <translation>Nicht genügend freier Speicherplatz in %1: %2 MB werden benötigt, %3 MB sind frei.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The STL file %1 could not be written: %2</source>
        <translation>Die STL-Datei %1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The print job could not be written: %1</source>
        <translation>Der Druckauftrag konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The archive program bsdtar was not found beside the program or on the path.</source>
        <translation>Das Archivprogramm bsdtar wurde weder neben dem Programm noch im Suchpfad gefunden.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The archive program %1 could not be started: %2</source>
        <translation>Das Archivprogramm %1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The archive program %1 failed (exit code %2): %3</source>
        <translation>Das Archivprogramm %1 ist fehlgeschlagen (Exitcode %2): %3</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The archive program %1 did not finish within %2 seconds and was stopped.</source>
        <translation>Das Archivprogramm %1 wurde nicht innerhalb von %2 Sekunden fertig und wurde beendet.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The archive program ended, but %1 is missing or not a gzip archive.</source>
        <translation>Das Archivprogramm wurde beendet, aber %1 fehlt oder ist kein gzip-Archiv.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The archive %1 was written but does not read back: %2</source>
        <translation>Das Archiv %1 wurde geschrieben, lässt sich aber nicht zurücklesen: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The print was cancelled.</source>
        <translation>Der Druck wurde abgebrochen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The print job&apos;s files were kept in %1.</source>
        <translation>Die Dateien des Druckauftrags wurden in %1 aufbewahrt.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The model cannot be hollowed: its surface is not closed. Repair it with the analysis tools, or set the thickness to 0 to print it solid.</source>
        <translation>Das Modell kann nicht ausgehöhlt werden: seine Oberfläche ist nicht geschlossen. Reparieren Sie es mit den Analysewerkzeugen, oder setzen Sie die Dicke auf 0, um es massiv zu drucken.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The reconstruction step %1 (%2 of %3) failed with exit code %4. %5</source>
        <translation>Der Rekonstruktionsschritt %1 (%2 von %3) ist mit Exitcode %4 fehlgeschlagen. %5</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The reconstruction step %1 (%2 of %3) could not be started: %4</source>
        <translation>Der Rekonstruktionsschritt %1 (%2 von %3) konnte nicht gestartet werden: %4</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The reconstruction step %1 (%2 of %3) crashed.</source>
        <translation>Der Rekonstruktionsschritt %1 (%2 von %3) ist abgestürzt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The project name &quot;%1&quot; cannot name a file: it is empty or holds a path separator or &quot;..&quot;.</source>
        <translation>Der Projektname „%1“ kann keine Datei benennen: Er ist leer oder enthält ein Pfadtrennzeichen oder „..“.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The project has no photos.</source>
        <translation>Das Projekt enthält keine Fotos.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Local reconstruction is not available!</source>
        <translation>Die lokale Rekonstruktion ist nicht verfügbar!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cannot create a working folder in %1.</source>
        <translation>In %1 kann kein Arbeitsordner angelegt werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>None of the photos could be placed in the working folder.</source>
        <translation>Keines der Fotos konnte im Arbeitsordner abgelegt werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The reconstruction ended without a model.</source>
        <translation>Die Rekonstruktion endete ohne Modell.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The model could not be moved to %1.</source>
        <translation>Das Modell konnte nicht nach %1 verschoben werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The stitching left no readable result.</source>
        <translation>Das Zusammenfügen hat kein lesbares Ergebnis geliefert.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Processing in progress ...</source>
        <translation>Verarbeitung läuft ...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel the process</source>
        <translation>Vorgang abbrechen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Do you really want to cancel the process?</source>
        <translation>Möchten Sie den Vorgang wirklich abbrechen?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Create a photo-to-mesh project</source>
        <translation>Ein Foto-zu-Netz-Projekt erstellen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Beta feature</source>
        <translation>Betafunktion</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reproject Textures</source>
        <translation>Texturen neu projizieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Reproject Textures from photos</source>
        <translation>Texturen aus Fotos neu projizieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select a QVM mesh model</source>
        <translation>Ein QVM-Netzmodell auswählen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Select a directory with images</source>
        <translation>Einen Ordner mit Bildern auswählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Generating model...</source>
        <translation>Modell wird erzeugt...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Model is successfully generated!</source>
        <translation>Das Modell wurde erfolgreich erzeugt!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Texture reprojection failed!</source>
        <translation>Die Neuprojektion der Textur ist fehlgeschlagen!</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Choose an existing model (.qvm) to project the photos onto.</source>
        <translation>Wählen Sie ein vorhandenes Modell (.qvm), auf das die Fotos projiziert werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Choose an existing folder with the photos to project.</source>
        <translation>Wählen Sie einen vorhandenen Ordner mit den zu projizierenden Fotos.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>A texture reprojection is still running.</source>
        <translation>Eine Neuprojektion der Textur läuft noch.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The model %1 keeps no cameras to project photos through: %2</source>
        <translation>Das Modell %1 enthält keine Kameras, durch die Fotos projiziert werden können: %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The model&apos;s cameras could not be written to %1.</source>
        <translation>Die Kameras des Modells konnten nicht nach %1 geschrieben werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The engine wrote no sound model at %1.</source>
        <translation>Die Rekonstruktion hat unter %1 kein fehlerfreies Modell geschrieben.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Remove this photo</source>
        <translation>Dieses Foto entfernen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This is a newly added photo from local drives</source>
        <translation>Dies ist ein neu hinzugefügtes Foto von lokalen Laufwerken</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>View the image in more detail</source>
        <translation>Das Bild genauer ansehen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Select/Unselect this photo for model creation</source>
        <translation>Dieses Foto für die Modellerstellung aus- oder abwählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Add photos to upload</source>
        <translation>Fotos zum Hochladen hinzufügen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>to be overwritten</source>
        <translation>wird überschrieben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 out of %3 photos selected / %2</source>
        <translation>%1 von %3 Fotos ausgewählt / %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 available</source>
        <translation>%1 verfügbar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&lt;font color=&quot;red&quot;&gt;%1 over maximum limit&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;red&quot;&gt;%1 über dem Höchstwert&lt;/font&gt;</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Do you really want to delete this photo from cloud storage?</source>
        <translation>Möchten Sie dieses Foto wirklich aus dem Cloud-Speicher löschen?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>This operation is not reversible.</source>
        <translation>Dieser Vorgang kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The photo could not be deleted from cloud storage.</source>
        <translation>Das Foto konnte nicht aus dem Cloud-Speicher gelöscht werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>is too large to show: %1 x %2 pixels, at most %3 million pixels</source>
        <translation>ist zu groß zum Anzeigen: %1 x %2 Pixel, höchstens %3 Millionen Pixel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>is too large to show: %1 MB, at most %2 MB</source>
        <translation>ist zu groß zum Anzeigen: %1 MB, höchstens %2 MB</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>cannot be decoded: %1</source>
        <translation>kann nicht dekodiert werden: %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Can not proceed!</source>
        <translation>Fortfahren nicht möglich!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Validate photos</source>
        <translation>Fotos prüfen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check which of the chosen photos fit together</source>
        <translation>Prüfen, welche der gewählten Fotos zusammenpassen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Failed to publish model.</source>
        <translation>Das Modell konnte nicht veröffentlicht werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Failed to prepare model for publish.</source>
        <translation>Das Modell konnte nicht für die Veröffentlichung vorbereitet werden.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Error occurred during decimating and compressing model.</source>
        <translation>Beim Dezimieren und Komprimieren des Modells ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Model exceeds upload size limit of %1 MB.</source>
        <translation>Das Modell überschreitet die Größenbeschränkung für das Hochladen von %1 MB.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please decimate model and retry.</source>
        <translation>Bitte dezimieren Sie das Modell und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Error occurred when uploading images to gallery.</source>
        <translation>Beim Hochladen der Bilder in die Galerie ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Error occurred when uploading models to gallery.</source>
        <translation>Beim Hochladen der Modelle in die Galerie ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Error occurred when updating project in gallery.</source>
        <translation>Beim Aktualisieren des Projekts in der Galerie ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unknown error has occurred during publish.</source>
        <translation>Beim Veröffentlichen ist ein unbekannter Fehler aufgetreten.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Art</source>
        <translation>Kunst</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Games/Film</source>
        <translation>Spiele/Film</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Museum</source>
        <translation>Museum</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Science</source>
        <translation>Wissenschaft</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Heritage</source>
        <translation>Kulturerbe</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Archeology</source>
        <translation>Archäologie</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Design</source>
        <translation>Design</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fashion</source>
        <translation>Mode</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Engineering</source>
        <translation>Ingenieurwesen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Inspection</source>
        <translation>Inspektion</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Medical</source>
        <translation>Medizin</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Tourism</source>
        <translation>Tourismus</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Advertising</source>
        <translation>Werbung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Other</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Project title cannot be blank.</source>
        <translation>Der Projekttitel darf nicht leer sein.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Please enter a project title in order to proceed.</source>
        <translation>Bitte geben Sie einen Projekttitel ein, um fortzufahren.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Publish to gallery</source>
        <translation>In der Galerie veröffentlichen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Publish</source>
        <translation>Veröffentlichen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Server connection lost.</source>
        <translation>Die Verbindung zum Server wurde unterbrochen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Model has been published successfully.</source>
        <translation>Das Modell wurde erfolgreich veröffentlicht.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Launch Gallery</source>
        <translation>Galerie öffnen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Publication cancelled.</source>
        <translation>Veröffentlichung abgebrochen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Nothing was published.</source>
        <translation>Es wurde nichts veröffentlicht.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Publish cancelled</source>
        <translation>Veröffentlichen abgebrochen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Launch Vyzo</source>
        <translation>Vyzo öffnen</translation>
    </message>
    <message>
        <location line="-503"/>
        <source>No environment</source>
        <translation>Keine Umgebung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No environment&lt;br&gt;Shortcut: B</source>
        <translation>Keine Umgebung&lt;br&gt;Tastenkürzel: B</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Model bounds</source>
        <translation>Modellgrenzen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Model bounds&lt;br&gt;Shortcut: B</source>
        <translation>Modellgrenzen&lt;br&gt;Tastenkürzel: B</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Coordinate grid</source>
        <translation>Koordinatengitter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Coordinate grid&lt;br&gt;Shortcut: B</source>
        <translation>Koordinatengitter&lt;br&gt;Tastenkürzel: B</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ground plane</source>
        <translation>Bodenebene</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ground plane&lt;br&gt;Shortcut: B</source>
        <translation>Bodenebene&lt;br&gt;Tastenkürzel: B</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Environment toggle</source>
        <translation>Umgebung wechseln</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Environment toggle&lt;br&gt;Shortcut: B</source>
        <translation>Umgebung wechseln&lt;br&gt;Tastenkürzel: B</translation>
    </message>
    <message>
        <location line="+37"/>
        <location line="+1"/>
        <source>Difference analysis</source>
        <translation>Abweichungsanalyse</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Compare two models</source>
        <translation>Zwei Modelle vergleichen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Analyzing the difference...</source>
        <translation>Abweichung wird analysiert...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Difference analysis completed</source>
        <translation>Abweichungsanalyse abgeschlossen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Difference analysis failed</source>
        <translation>Abweichungsanalyse fehlgeschlagen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Difference analysis cancelled</source>
        <translation>Abweichungsanalyse abgebrochen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Save Diff Analysis Report</source>
        <translation>Bericht der Abweichungsanalyse speichern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Base Model: </source>
        <translation>Basismodell: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reference Model: </source>
        <translation>Referenzmodell: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dimensions: </source>
        <translation>Abmessungen: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Max Deviation: </source>
        <translation>Größte Abweichung: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Min Deviation: </source>
        <translation>Kleinste Abweichung: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Out of Range</source>
        <translation>Außerhalb des Bereichs</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The difference report could not be saved: %1</source>
        <translation>Der Abweichungsbericht konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>No report was written: the comparison did not succeed.</source>
        <translation>Kein Bericht geschrieben: der Vergleich ist nicht gelungen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Opening model ...</source>
        <translation>Modell wird geöffnet ...</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exit full screen</source>
        <translation>Vollbild beenden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Leave full screen</source>
        <translation>Vollbild verlassen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Maximize</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Window</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Window&lt;br&gt;Shortcut: Tab</source>
        <translation>Rechteck&lt;br&gt;Tastenkürzel: Tab</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lasso</source>
        <translation>Lasso</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lasso / Fence&lt;br&gt;Shortcut: Tab</source>
        <translation>Lasso / Zaun&lt;br&gt;Tastenkürzel: Tab</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Brush</source>
        <translation>Pinsel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Brush&lt;br&gt;Shortcut: Ctrl+Wheel or [ and ]</source>
        <translation>Pinsel&lt;br&gt;Tastenkürzel: Strg+Mausrad oder [ und ]</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Additive</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Add to selection&lt;br&gt;Shortcut: Shift</source>
        <translation>Zur Auswahl hinzufügen&lt;br&gt;Tastenkürzel: Umschalt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Subtractive</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Remove from selection&lt;br&gt;Shortcut: Alt</source>
        <translation>Aus der Auswahl entfernen&lt;br&gt;Tastenkürzel: Alt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Invert selection</source>
        <translation>Auswahl umkehren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Isolate selection</source>
        <translation>Auswahl isolieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Isolate selection&lt;br&gt;Shortcut: I</source>
        <translation>Auswahl isolieren&lt;br&gt;Tastenkürzel: I</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hide selection</source>
        <translation>Auswahl ausblenden</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Hide selection&lt;br&gt;Shortcut: Shift+I</source>
        <translation>Auswahl ausblenden&lt;br&gt;Tastenkürzel: Umschalt+I</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show everything</source>
        <translation>Alles anzeigen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Exit isolation mode&lt;br&gt;Shortcut: Ctrl+I</source>
        <translation>Isolationsmodus beenden&lt;br&gt;Tastenkürzel: Strg+I</translation>
    </message>
    <message>
        <location line="-43"/>
        <location line="+45"/>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <location line="-44"/>
        <location line="+45"/>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <location line="-44"/>
        <location line="+45"/>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <location line="-48"/>
        <location line="+49"/>
        <source>um</source>
        <translation>µm</translation>
    </message>
    <message>
        <location line="-45"/>
        <location line="+46"/>
        <source>in</source>
        <translation>Zoll</translation>
    </message>
</context>
<context>
    <name>Kvl::Services::CloudMeshJob</name>
    <message>
        <location filename="../../app/app_service/service/jobs/CloudMeshJob.cpp" line="+54"/>
        <source>The photos of the job are missing.</source>
        <translation>Die Fotos des Auftrags fehlen.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The job has no settings.</source>
        <translation>Der Auftrag hat keine Einstellungen.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Mesh creation restored...</source>
        <translation>Netzerstellung wiederhergestellt...</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Preparing mesh creation...</source>
        <translation>Netzerstellung wird vorbereitet...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Sign in to create the mesh in the cloud.</source>
        <translation>Melden Sie sich an, um das Netz in der Cloud zu erstellen.</translation>
    </message>
    <message>
        <location line="+34"/>
        <location line="+156"/>
        <source>The cloud service could not create the mesh (error %1).</source>
        <translation>Der Cloud-Dienst konnte das Netz nicht erstellen (Fehler %1).</translation>
    </message>
    <message>
        <location line="-115"/>
        <source>The folder for the mesh cannot be made in the cloud.</source>
        <translation>Der Ordner für das Netz kann in der Cloud nicht angelegt werden.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>The cloud storage refused the mesh&apos;s place.</source>
        <translation>Der Cloud-Speicher hat den Ablageort des Netzes abgelehnt.</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>The cloud service did not take the job; try again later.</source>
        <translation>Der Cloud-Dienst hat den Auftrag nicht angenommen; versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <location line="+37"/>
        <location line="+8"/>
        <source>Creating mesh...</source>
        <translation>Netz wird erstellt...</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Waiting in queue...</source>
        <translation>Warten in der Warteschlange...</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The cloud service took too long to create the mesh.</source>
        <translation>Der Cloud-Dienst hat zu lange für die Netzerstellung gebraucht.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The mesh&apos;s file name is unknown.</source>
        <translation>Der Dateiname des Netzes ist unbekannt.</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>The cloud folder already held a mesh of this name, and the new mesh did not replace it.</source>
        <translation>Der Cloud-Ordner enthielt bereits ein Netz dieses Namens, und das neue Netz hat es nicht ersetzt.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The finished mesh did not arrive in the cloud folder.</source>
        <translation>Das fertige Netz ist nicht im Cloud-Ordner angekommen.</translation>
    </message>
    <message>
        <location filename="../../app/app_service/service/jobs/PhotoToMeshTask.cpp" line="+39"/>
        <source>The photos are not in the cloud.</source>
        <translation>Die Fotos sind nicht in der Cloud.</translation>
    </message>
    <message>
        <location filename="../../app/app_service/service/jobs/ScanToMeshTask.cpp" line="+57"/>
        <source>The scans are not in the cloud.</source>
        <translation>Die Scans sind nicht in der Cloud.</translation>
    </message>
</context>
<context>
    <name>Kvl::Services::DownloadTask</name>
    <message>
        <location filename="../../app/app_service/service/tasks/DownloadTask.cpp" line="+129"/>
        <source>Downloading %1 of %2...</source>
        <translation>%1 von %2 wird heruntergeladen...</translation>
    </message>
    <message>
        <location line="+118"/>
        <source>Sign in to download the mesh.</source>
        <translation>Melden Sie sich an, um das Netz herunterzuladen.</translation>
    </message>
</context>
<context>
    <name>Kvl::Services::UploadTask</name>
    <message>
        <location filename="../../app/app_service/service/tasks/UploadTask.cpp" line="+316"/>
        <source>Sign in to upload the photos.</source>
        <translation>Melden Sie sich an, um die Fotos hochzuladen.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The cloud storage refused the folder for the photos.</source>
        <translation>Der Cloud-Speicher hat den Ordner für die Fotos abgelehnt.</translation>
    </message>
    <message>
        <location line="+66"/>
        <source>The cloud storage has no room for the photos.</source>
        <translation>Der Cloud-Speicher hat keinen Platz für die Fotos.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The cloud storage has no room for the photos: %1</source>
        <translation>Der Cloud-Speicher hat keinen Platz für die Fotos: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A photo is larger than the cloud storage takes in one upload.</source>
        <translation>Ein Foto ist größer, als der Cloud-Speicher in einem Hochladevorgang annimmt.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>A photo is larger than the cloud storage takes in one upload: %1</source>
        <translation>Ein Foto ist größer, als der Cloud-Speicher in einem Hochladevorgang annimmt: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A photo cannot be read.</source>
        <translation>Ein Foto kann nicht gelesen werden.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The cloud storage did not take every photo; try again later.</source>
        <translation>Der Cloud-Speicher hat nicht alle Fotos angenommen; versuchen Sie es später erneut.</translation>
    </message>
</context>
<context>
    <name>Kvl::UiToolkit::CancelCommand</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/CancelCommand.cpp" line="+39"/>
        <source>Cancel the running operation; else clear the selection; else go back to the navigation bar&apos;s default mode</source>
        <translation>Laufenden Vorgang abbrechen, sonst die Auswahl aufheben, sonst zum Standardmodus der Navigationsleiste zurückkehren</translation>
    </message>
</context>
<context>
    <name>Kvl::UiToolkit::EnvironmentToggleCommand</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/environment/EnvironmentToggleCommand.cpp" line="+24"/>
        <source>Switch to the next environment: none, bounding box, grid or ground plane</source>
        <translation>Zur nächsten Umgebung wechseln: keine, Begrenzungsrahmen, Raster oder Bodenebene</translation>
    </message>
</context>
<context>
    <name>Kvl::UiToolkit::FeedbackButton</name>
    <message>
        <location filename="../../ui/ui_toolkit/actionpanel/FeedbackButton.cpp" line="+33"/>
        <source>Send feedback</source>
        <translation>Feedback senden</translation>
    </message>
</context>
<context>
    <name>Kvl::UiToolkit::JobProgress</name>
    <message>
        <location filename="../../ui/ui_toolkit/progress/JobProgress.cpp" line="+83"/>
        <source>%1 %2%</source>
        <translation>%1 %2 %</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 (stage %2 of %3) %4%</source>
        <translation>%1 (Schritt %2 von %3) %4 %</translation>
    </message>
</context>
<context>
    <name>Kvl::UiToolkit::MeshViewControls</name>
    <message>
        <location filename="../../ui/ui_toolkit/meshview/MeshViewControls.cpp" line="+78"/>
        <source>Switch to the next of: %1</source>
        <translation>Zum nächsten wechseln von: %1</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>%1 (held)</source>
        <translation>%1 (gehalten)</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>Orbit about the point under the cursor</source>
        <translation>Um den Punkt unter dem Mauszeiger kreisen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Zoom towards the cursor</source>
        <translation>Zum Mauszeiger hin zoomen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Walk and turn (first-person navigation); with the right or middle button also held, orbit or pan; with Ctrl, zoom into the dragged rectangle. The arrow keys or W, A, S, D walk</source>
        <translation>Gehen und drehen (Ich-Perspektive); mit zusätzlich gehaltener rechter oder mittlerer Taste umkreisen oder verschieben; mit Strg in das aufgezogene Rechteck zoomen. Die Pfeiltasten oder W, A, S, D gehen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Select inside the dragged rectangle</source>
        <translation>Innerhalb des aufgezogenen Rechtecks auswählen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Select inside the drawn lasso</source>
        <translation>Innerhalb des gezeichneten Lassos auswählen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Select under the brush</source>
        <translation>Unter dem Pinsel auswählen</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Left drag</source>
        <translation>Ziehen mit linker Taste</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Right drag</source>
        <translation>Ziehen mit rechter Taste</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Middle drag</source>
        <translation>Ziehen mit mittlerer Taste</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Wheel</source>
        <translation>Mausrad</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>%1 held + left drag</source>
        <translation>%1 gehalten + Ziehen mit linker Taste</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Mouse</source>
        <translation>Maus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Keys held down</source>
        <translation>Gehaltene Tasten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
</context>
<context>
    <name>Kvl::UiToolkit::ResetCommand</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/ResetCommand.cpp" line="+15"/>
        <source>Put every tool back as it was at the start</source>
        <translation>Alle Werkzeuge auf den Ausgangszustand zurücksetzen</translation>
    </message>
</context>
<context>
    <name>Kvl::UiToolkit::SampleInnerTooltip</name>
    <message>
        <location filename="../../ui/ui_base/tooltip/SampleInnerTooltip.cpp" line="+34"/>
        <source>Sample Inner Tooltip</source>
        <translation>Innerer Beispiel-Tooltip</translation>
    </message>
</context>
<context>
    <name>Kvl::Utilities::Conversion</name>
    <message>
        <location filename="../../common/common_util/Conversion.cpp" line="+46"/>
        <source>%1k</source>
        <translation>%1 Tsd.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1M</source>
        <translation>%1 Mio.</translation>
    </message>
</context>
<context>
    <name>LocalCreateModelFlyout</name>
    <message>
        <location filename="../../app/app_create/local/LocalCreateModelFlyout.ui" line="+8"/>
        <source>Create Model</source>
        <translation>Modell erstellen</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Enter your model name</source>
        <translation>Geben Sie den Modellnamen ein</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ultra</source>
        <translation>Ultra</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Smart Crop</source>
        <translation>Intelligenter Zuschnitt</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Smart Texture</source>
        <translation>Intelligente Textur</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Advanced options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Geometry:</source>
        <translation>Geometrie:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Surface:</source>
        <translation>Oberfläche:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>smooth</source>
        <translation>glatt</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>detailed</source>
        <translation>detailliert</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>coarse</source>
        <translation>grob</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>fine</source>
        <translation>fein</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Generate textures</source>
        <translation>Texturen erzeugen</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <location filename="../../platform/web_services/src/LoginDialog.ui" line="+14"/>
        <location line="+73"/>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <location line="-65"/>
        <source>E-mail address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MeasureFlyout</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/analysis/MeasureFlyout.ui" line="+6"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Distance:</source>
        <translation>Abstand:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Units:</source>
        <translation>Einheiten:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Click two points on the model.</source>
        <translation>Klicken Sie auf zwei Punkte des Modells.</translation>
    </message>
    <message>
        <location filename="../../ui/ui_toolkit/commands/analysis/MeasureFlyout.cpp" line="+36"/>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>meters</source>
        <translation>Meter</translation>
    </message>
</context>
<context>
    <name>MeshAnalysisCommand</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/analysis/MeshAnalysisCommand.cpp" line="+265"/>
        <source>Looking for defects...</source>
        <translation>Defekte werden gesucht...</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>The analysis was cancelled</source>
        <translation>Die Analyse wurde abgebrochen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Unable to analyze current model</source>
        <translation>Das aktuelle Modell kann nicht analysiert werden</translation>
    </message>
    <message>
        <location line="+56"/>
        <location line="+5"/>
        <source>Repair incomplete: %1</source>
        <translation>Reparatur unvollständig: %1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>no worker took the repair</source>
        <translation>kein Arbeitsprozess hat die Reparatur übernommen</translation>
    </message>
</context>
<context>
    <name>MeshAnalysisFlyout</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/analysis/MeshAnalysisFlyout.ui" line="+7"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Particles</source>
        <translation>Partikel</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+28"/>
        <location line="+29"/>
        <location line="+28"/>
        <location filename="../../ui/ui_toolkit/commands/analysis/MeshAnalysisFlyout.cpp" line="+212"/>
        <location line="+202"/>
        <location line="+12"/>
        <source>%2 out of %1 selected</source>
        <translation>%2 von %1 ausgewählt</translation>
    </message>
    <message>
        <location line="-75"/>
        <location line="+28"/>
        <location line="+29"/>
        <location line="+28"/>
        <source>smaller</source>
        <translation>kleiner</translation>
    </message>
    <message>
        <location line="-83"/>
        <location line="+28"/>
        <location line="+29"/>
        <location line="+28"/>
        <source>bigger</source>
        <translation>größer</translation>
    </message>
    <message>
        <location line="-77"/>
        <source>Remove all particles</source>
        <translation>Alle Partikel entfernen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Holes</source>
        <translation>Löcher</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Fill options:</source>
        <translation>Füllart:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>smooth</source>
        <translation>glatt</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>flat</source>
        <translation>flach</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Fill all holes</source>
        <translation>Alle Löcher füllen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Intersections</source>
        <translation>Überschneidungen</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Remove all</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Topology</source>
        <translation>Topologie</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Repair all</source>
        <translation>Alle reparieren</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Previous</source>
        <translation>Vorheriger</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../ui/ui_toolkit/commands/analysis/MeshAnalysisFlyout.cpp" line="-167"/>
        <source>Fix</source>
        <translation>Beheben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next</source>
        <translation>Nächster</translation>
    </message>
    <message>
        <location filename="../../ui/ui_toolkit/commands/analysis/MeshAnalysisFlyout.cpp" line="+0"/>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>MeshAnalysisSettings</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/analysis/MeshAnalysisSettings.ui" line="+7"/>
        <source>MeshAnalysisSettings</source>
        <translation>Analyseeinstellungen</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Detect</source>
        <translation>Erkennen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Particles</source>
        <translation>Partikel</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Holes</source>
        <translation>Löcher</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Self intersections</source>
        <translation>Selbstüberschneidungen</translation>
    </message>
</context>
<context>
    <name>MeshInfoPanel</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/analysis/MeshInfoPanel.ui" line="+8"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Mesh info</source>
        <translation>Netzinformationen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Vertices:</source>
        <translation>Eckpunkte:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Faces:</source>
        <translation>Flächen:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Surface area:</source>
        <translation>Oberfläche:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Volume:</source>
        <translation>Volumen:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <location filename="../../ui/ui_toolkit/commands/analysis/MeshInfoPanel.cpp" line="+57"/>
        <source>(open mesh)</source>
        <translation>(offenes Netz)</translation>
    </message>
    <message>
        <location line="+100"/>
        <source>Calculating...</source>
        <translation>Wird berechnet...</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Not available</source>
        <translation>Nicht verfügbar</translation>
    </message>
</context>
<context>
    <name>NubeoFolderListFlyout</name>
    <message>
        <location filename="../../app/app_create/cloud/NubeoFolderListFlyout.ui" line="+94"/>
        <source>Folder list</source>
        <translation>Ordnerliste</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>List the folders again</source>
        <translation>Ordner erneut auflisten</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
</context>
<context>
    <name>PhotoLimitFlyout</name>
    <message>
        <location filename="../../app/app_create/local/PhotoLimitFlyout.ui" line="+27"/>
        <source>Boost up to 50 GigaPixels:</source>
        <translation>Auf bis zu 50 Gigapixel erweitern:</translation>
    </message>
</context>
<context>
    <name>PhotoLocationFlyout</name>
    <message>
        <location filename="../../app/app_create/cloud/PhotoLocationFlyout.ui" line="+96"/>
        <source>Select photos from:</source>
        <translation>Fotos auswählen aus:</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Local Drive</source>
        <translation>Lokales Laufwerk</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Nubeo Drive</source>
        <translation>Nubeo-Laufwerk</translation>
    </message>
</context>
<context>
    <name>PhotoPreview</name>
    <message>
        <location filename="../../app/app_create/photos/PhotoPreview.ui" line="+8"/>
        <source>Photo Preview</source>
        <translation>Fotovorschau</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ascending</source>
        <translation>Aufsteigend</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Descending</source>
        <translation>Absteigend</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Stitched</source>
        <translation>Zusammengefügt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unstitched</source>
        <translation>Nicht zusammengefügt</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Reload preview images</source>
        <translation>Vorschaubilder neu laden</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Create model</source>
        <translation>Modell erstellen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Upload newly added images only</source>
        <translation>Nur neu hinzugefügte Bilder hochladen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Upload Only</source>
        <translation>Nur hochladen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Create model on selected existing images</source>
        <translation>Modell aus den gewählten vorhandenen Bildern erstellen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Create Model Only</source>
        <translation>Nur Modell erstellen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Upload newly added files (if any) and then create model out of selected images</source>
        <translation>Neu hinzugefügte Dateien (falls vorhanden) hochladen und dann aus den gewählten Bildern ein Modell erstellen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Upload &amp;&amp; Create Model</source>
        <translation>Hochladen &amp;&amp; Modell erstellen</translation>
    </message>
</context>
<context>
    <name>PhotoProjectionFlyout</name>
    <message>
        <location filename="../../app/app_create/local/PhotoProjectionFlyout.ui" line="+52"/>
        <source>Input QVM</source>
        <translation>QVM-Eingabe</translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+37"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location line="-12"/>
        <source>Texture path</source>
        <translation>Texturpfad</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>Reproject</source>
        <translation>Neu projizieren</translation>
    </message>
</context>
<context>
    <name>PrintMaterialInfoPanelForm</name>
    <message>
        <location filename="../../ui/ui_base/panel/PrintMaterialInfoPanelForm.ui" line="+87"/>
        <source>Volume info</source>
        <translation>Volumeninformationen</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Model:</source>
        <translation>Modell:</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Supports:</source>
        <translation>Stützen:</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Combined:</source>
        <translation>Gesamt:</translation>
    </message>
</context>
<context>
    <name>PrintSettingsFlyout</name>
    <message>
        <location filename="../../app/app_3dp/PrintSettingsFlyout.ui" line="+15"/>
        <source>PrintSettingsFlyout</source>
        <translation>Druckeinstellungen</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Make:</source>
        <translation>Hersteller:</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Model:</source>
        <translation>Modell:</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Material:</source>
        <translation>Material:</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Units:</source>
        <translation>Einheiten:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Thickness:</source>
        <translation>Dicke:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Layer thickness:</source>
        <translation>Schichtdicke:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> µm</source>
        <translation> µm</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Generate infill:</source>
        <translation>Füllung erzeugen:</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Transform model</source>
        <translation>Modell transformieren</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Align to surface</source>
        <translation>An Oberfläche ausrichten</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Auto-fit</source>
        <translation>Automatisch einpassen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Move to bed</source>
        <translation>Auf das Druckbett setzen</translation>
    </message>
</context>
<context>
    <name>PublishTermsOfService</name>
    <message>
        <location filename="../../app/app_edit/publish/PublishTermsOfService.ui" line="+61"/>
        <source>Please accept the following terms in order to proceed.</source>
        <translation>Bitte akzeptieren Sie die folgenden Bedingungen, um fortzufahren.</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>&lt;p&gt;I agree that my model will be uploaded to the Kelvra Gallery subject to the terms of the &lt;a href=&quot;https://creativecommons.org/licenses/by-nc-sa/3.0/legalcode&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:rgb(102, 174, 195);&quot;&gt;Creative Commons Attribution-NonCommercial-ShareAlike License&lt;/span&gt;&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Ich stimme zu, dass mein Modell in die Kelvra-Galerie hochgeladen wird, gemäß den Bedingungen der &lt;a href=&quot;https://creativecommons.org/licenses/by-nc-sa/3.0/legalcode&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:rgb(102, 174, 195);&quot;&gt;Creative Commons Namensnennung-Nicht kommerziell-Weitergabe unter gleichen Bedingungen Lizenz&lt;/span&gt;&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Submit</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>PublishToGalleryFlyout</name>
    <message>
        <location filename="../../app/app_edit/publish/PublishToGalleryFlyout.ui" line="+79"/>
        <source>* Project title</source>
        <translation>* Projekttitel</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>* Category</source>
        <translation>* Kategorie</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Project description</source>
        <translation>Projektbeschreibung</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Tags</source>
        <translation>Schlagwörter</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>(separated by comma)</source>
        <translation>(durch Komma getrennt)</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Allow model to be downloaded</source>
        <translation>Herunterladen des Modells erlauben</translation>
    </message>
</context>
<context>
    <name>PublishToGalleryTermsOfUse</name>
    <message>
        <location filename="../../app/app_edit/publish/PublishToGalleryTermsOfUse.ui" line="+42"/>
        <source>Publish this model?</source>
        <translation>Dieses Modell veröffentlichen?</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>&lt;p&gt;It will be shared under the &lt;a href=&quot;https://creativecommons.org/licenses/by-nc-sa/3.0/legalcode&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:rgb(102, 174, 195);&quot;&gt;Creative Commons Attribution-NonCommercial-ShareAlike License&lt;/span&gt;&lt;/a&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Es wird unter der &lt;a href=&quot;https://creativecommons.org/licenses/by-nc-sa/3.0/legalcode&quot;&gt;&lt;span style=&quot;text-decoration: underline; color:rgb(102, 174, 195);&quot;&gt;Creative Commons Namensnennung-Nicht kommerziell-Weitergabe unter gleichen Bedingungen Lizenz&lt;/span&gt;&lt;/a&gt; geteilt.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../../app/app_service/service/loaders/LoaderPelx.cpp" line="+33"/>
        <source>Ostrel Captures</source>
        <translation>Ostrel-Aufnahmen</translation>
    </message>
    <message>
        <location filename="../../app/app_create/cloud/CloudFolderStore.cpp" line="+73"/>
        <source>the listing of %1 items is larger than any folder of photos</source>
        <translation>die Liste mit %1 Einträgen ist größer als jeder Fotoordner</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>its name is given twice</source>
        <translation>sein Name kommt zweimal vor</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>it has no name</source>
        <translation>er hat keinen Namen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>its name is longer than %1 characters</source>
        <translation>sein Name ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>its name is a path</source>
        <translation>sein Name ist ein Pfad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>its name holds control characters</source>
        <translation>sein Name enthält Steuerzeichen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it has no cloud id</source>
        <translation>er hat keine Cloud-Kennung</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>its cloud id is malformed</source>
        <translation>seine Cloud-Kennung ist fehlerhaft</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>its size is negative</source>
        <translation>seine Größe ist negativ</translation>
    </message>
</context>
<context>
    <name>Qanto::ConsentDialog</name>
    <message>
        <location filename="../../platform/analytics/src/ConsentDialog.cpp" line="+15"/>
        <source>&lt;p&gt;%1 can keep a record of how it is used: which features are opened and the types and sizes of the files worked on. File names and contents are never recorded.&lt;/p&gt;&lt;p&gt;The record stays in files on this computer and is deleted after 90 days. Nothing is sent anywhere.&lt;/p&gt;&lt;p&gt;You can change this answer later.&lt;/p&gt;</source>
        <translation>&lt;p&gt;%1 kann aufzeichnen, wie es verwendet wird: welche Funktionen geöffnet werden und Typ und Größe der bearbeiteten Dateien. Dateinamen und -inhalte werden nie aufgezeichnet.&lt;/p&gt;&lt;p&gt;Die Aufzeichnung bleibt in Dateien auf diesem Computer und wird nach 90 Tagen gelöscht. Es wird nichts gesendet.&lt;/p&gt;&lt;p&gt;Sie können diese Antwort später ändern.&lt;/p&gt;</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>This application</source>
        <translation>Dieses Programm</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Usage data</source>
        <translation>Nutzungsdaten</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Allow</source>
        <translation>Erlauben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Do not allow</source>
        <translation>Nicht erlauben</translation>
    </message>
</context>
<context>
    <name>ReconstructionLocationFlyout</name>
    <message>
        <location filename="../../app/app_create/pages/ReconstructionLocationFlyout.ui" line="+16"/>
        <source>Reconstruct Model On</source>
        <translation>Modell rekonstruieren auf</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Create model</source>
        <translation>Modell erstellen</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Photo-to-3D happens on your machine</source>
        <translation>Foto-zu-3D läuft auf Ihrem Computer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Photo-to-3D happens on the Cloud</source>
        <translation>Foto-zu-3D läuft in der Cloud</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Online</source>
        <translation>Online</translation>
    </message>
</context>
<context>
    <name>SampleDatasetsDialog</name>
    <message>
        <location filename="../SampleDatasetsDialog.cpp" line="+21"/>
        <source>Eagle Statue</source>
        <translation>Adlerstatue</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lion Statue</source>
        <translation>Löwenstatue</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fern Fossil</source>
        <translation>Farnfossil</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fossilized Tree Trunk</source>
        <translation>Versteinerter Baumstamm</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Smiling Figure</source>
        <translation>Lächelnde Figur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Coral</source>
        <translation>Koralle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dragon Panel</source>
        <translation>Drachenrelief</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hillside Church</source>
        <translation>Kirche am Hang</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Laughing Figure</source>
        <translation>Lachende Figur</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>SampleDatasetsDialog</source>
        <translation>Beispieldaten</translation>
    </message>
</context>
<context>
    <name>SeeThroughFlyout</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/display/SeeThroughFlyout.ui" line="+8"/>
        <source>See Through Flyout</source>
        <translation>Durchsicht-Ausklappfeld</translation>
    </message>
    <message>
        <location line="+25"/>
        <location line="+1"/>
        <source>Decrease the shade level</source>
        <translation>Durchsichttiefe verringern</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+1"/>
        <source>Increase the shade level</source>
        <translation>Durchsichttiefe erhöhen</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+1"/>
        <source>Reset the shade level</source>
        <translation>Durchsichttiefe zurücksetzen</translation>
    </message>
</context>
<context>
    <name>SetBrushSizeFlyout</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/display/SetBrushSizeFlyout.ui" line="+8"/>
        <source>Set Brush Size Flyout</source>
        <translation>Pinselgröße-Ausklappfeld</translation>
    </message>
    <message>
        <location line="+36"/>
        <location line="+1"/>
        <source>Decrease the brush size</source>
        <translation>Pinsel verkleinern</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+1"/>
        <source>Increase the brush size</source>
        <translation>Pinsel vergrößern</translation>
    </message>
</context>
<context>
    <name>SetDistanceFlyout</name>
    <message>
        <location filename="../../app/app_edit/setup/SetDistanceFlyout.ui" line="+12"/>
        <source>SetDistanceFlyout</source>
        <translation>Skalierung und Einheiten</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Set units:</source>
        <translation>Einheiten festlegen:</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Scale by:</source>
        <translation>Skalieren nach:</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+14"/>
        <source>Percentage</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Z:</source>
        <translation>Z:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Uniform Scaling</source>
        <translation>Gleichmäßige Skalierung</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Or</source>
        <translation>Oder</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Select two points:</source>
        <translation>Zwei Punkte auswählen:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Distance:</source>
        <translation>Abstand:</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Set</source>
        <translation>Festlegen</translation>
    </message>
</context>
<context>
    <name>SetOrientationFlyout</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/display/SetOrientationFlyout.ui" line="+7"/>
        <source>Set Orientation Flyout</source>
        <translation>Ausrichtungs-Ausklappfeld</translation>
    </message>
    <message>
        <location line="+25"/>
        <location line="+1"/>
        <source>Rotate along vertical axis</source>
        <translation>Um die senkrechte Achse drehen</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+1"/>
        <source>Rotate along horizontal axis</source>
        <translation>Um die waagrechte Achse drehen</translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+1"/>
        <source>Rotate along view&apos;s axis</source>
        <translation>Um die Blickachse drehen</translation>
    </message>
</context>
<context>
    <name>SetSceneUpFlyout</name>
    <message>
        <location filename="../../app/app_edit/setup/SetSceneUpFlyout.ui" line="+9"/>
        <source>OrientModelFlyout</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Orientation tool</source>
        <translation>Ausrichtungswerkzeug</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Pick a surface</source>
        <translation>Eine Oberfläche auswählen</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Rotate along vertical axis</source>
        <translation>Um die senkrechte Achse drehen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Rotate along horizontal axis</source>
        <translation>Um die waagrechte Achse drehen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Rotate along view&apos;s axis</source>
        <translation>Um die Blickachse drehen</translation>
    </message>
</context>
<context>
    <name>SetThemeFlyout</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/display/SetThemeFlyout.ui" line="+7"/>
        <source>Set Theme Flyout</source>
        <translation>Farbschema-Ausklappfeld</translation>
    </message>
    <message>
        <location line="+25"/>
        <location line="+1"/>
        <source>Set light theme</source>
        <translation>Helles Farbschema</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+1"/>
        <source>Set dark theme</source>
        <translation>Dunkles Farbschema</translation>
    </message>
</context>
<context>
    <name>SliceFlyout</name>
    <message>
        <location filename="../../app/app_edit/shape/SliceFlyout.ui" line="+12"/>
        <source>SliceMainPanel</source>
        <translation>Schneiden</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Fill</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No fill</source>
        <translation>Nicht füllen</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Transform plane</source>
        <translation>Ebene transformieren</translation>
    </message>
</context>
<context>
    <name>SmoothBoundaryFlyout</name>
    <message>
        <location filename="../../app/app_edit/holes/SmoothBoundaryFlyout.ui" line="+31"/>
        <source>Select a boundary</source>
        <translation>Rand auswählen</translation>
    </message>
</context>
<context>
    <name>SurveyPointFlyout</name>
    <message>
        <location filename="../../app/app_edit/setup/SurveyPointFlyout.ui" line="+12"/>
        <source>Form</source>
        <translation>Formular</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Reference points:</source>
        <translation>Referenzpunkte:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Add point</source>
        <translation>Punkt hinzufügen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Delete point</source>
        <translation>Punkt löschen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Editor:</source>
        <translation>Editor:</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Label</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>y</source>
        <translation>y</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>z</source>
        <translation>z</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>x: </source>
        <translation>x: </translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+6"/>
        <location line="+6"/>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>y: </source>
        <translation>y: </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>z: </source>
        <translation>z: </translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Snap to origin</source>
        <translation>Am Ursprung einrasten</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+7"/>
        <location line="+7"/>
        <location line="+7"/>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>Rotate along X-axis</source>
        <translation>Um die X-Achse drehen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Rotate along Y-axis</source>
        <translation>Um die Y-Achse drehen</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Rotate along Z-axis</source>
        <translation>Um die Z-Achse drehen</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Transform model</source>
        <translation>Modell transformieren</translation>
    </message>
</context>
<context>
    <name>TaskDialogForm</name>
    <message>
        <location filename="../../ui/ui_base/dialog/TaskDialogForm.ui" line="+138"/>
        <source>Close the message box</source>
        <translation>Meldungsfenster schließen</translation>
    </message>
</context>
<context>
    <name>TooltipExForm</name>
    <message>
        <location filename="../../ui/ui_base/tooltip/TooltipExForm.ui" line="+20"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location line="+114"/>
        <source>Show more</source>
        <translation>Mehr anzeigen</translation>
    </message>
    <message>
        <location line="+133"/>
        <source>Press F1 for more help</source>
        <translation>F1 drücken für weitere Hilfe</translation>
    </message>
</context>
<context>
    <name>TurntableFlyout</name>
    <message>
        <location filename="../../ui/ui_toolkit/commands/display/TurntableFlyout.ui" line="+8"/>
        <source>Turntable Flyout</source>
        <translation>Drehteller-Ausklappfeld</translation>
    </message>
</context>
<context>
    <name>WelcomeScreen</name>
    <message>
        <location filename="../WelcomeScreen.ui" line="+6"/>
        <source>Check for Updates</source>
        <translation>Nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>WELCOME</source>
        <translation>WILLKOMMEN</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>Welcome to Kelvra</source>
        <translation>Willkommen bei Kelvra</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>GETTING STARTED</source>
        <translation>ERSTE SCHRITTE</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>LINKS TO</source>
        <translation>LINKS ZU</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>LEARNING RESOURCES</source>
        <translation>LERNMATERIAL</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>VIDEOS &amp;&amp; TUTORIALS</source>
        <translation>VIDEOS &amp;&amp; ANLEITUNGEN</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>WEBSITE / FORUM</source>
        <translation>WEBSITE / FORUM</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>MOUSE CONTROLS</source>
        <translation>MAUSSTEUERUNG</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>Don&apos;t show again</source>
        <translation>Nicht mehr anzeigen</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>exporttemplateflyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportTemplateFlyout.ui" line="+8"/>
        <source>Export Template</source>
        <translation>Exportvorlage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;These export templates are optmized in size and format for workflows in other applications.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Diese Exportvorlagen sind in Größe und Format für Arbeitsabläufe in anderen Anwendungen optimiert.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Quality:</source>
        <translation>Qualität:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Low</source>
        <translation>Niedrig</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Med</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
</context>
<context>
    <name>exportvideoflyout</name>
    <message>
        <location filename="../../app/app_edit/export/ExportVideoFlyout.ui" line="+7"/>
        <source>ExportVideoFlyout</source>
        <translation>Videoexport</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>4K</source>
        <translation>4K</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>1080p</source>
        <translation>1080p</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>720p</source>
        <translation>720p</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Background color:</source>
        <translation>Hintergrundfarbe:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Watermark</source>
        <translation>Wasserzeichen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Display mode:</source>
        <translation>Anzeigemodus:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Key frames</source>
        <translation>Schlüsselbilder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Video duration:</source>
        <translation>Videodauer:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> seconds</source>
        <translation> Sekunden</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Key frame interval (s):</source>
        <translation>Schlüsselbildabstand (s):</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Mark a key frame</source>
        <translation>Ein Schlüsselbild markieren</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mark key frame</source>
        <translation>Schlüsselbild markieren</translation>
    </message>
</context>
</TS>
