<?xml version="1.0" encoding="UTF-8"?>
<!-- Shows a Tavrin report: one section per analysis with its inputs, results and picture. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <title>Tavrin Report</title>
        <link rel="stylesheet" type="text/css" href="tavrin.css"/>
      </head>
      <body>
        <h1>Tavrin Report</h1>
        <xsl:apply-templates select="analysis_root/analysis"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="analysis">
    <div class="analysis">
      <h2><xsl:value-of select="identity"/></h2>
      <table class="fields">
        <tr><th>Analysis</th><td><xsl:value-of select="@Type"/></td></tr>
        <tr><th>Remarks</th><td class="remarks"><xsl:value-of select="remarks"/></td></tr>
        <tr><th>Created by</th><td><xsl:value-of select="created_by"/></td></tr>
        <tr><th>Created on</th><td><xsl:value-of select="created_on"/></td></tr>
      </table>
      <xsl:apply-templates select="input_parameters|results|Pointselection_Parameters|region_details"/>
      <xsl:apply-templates select="view"/>
    </div>
  </xsl:template>

  <!-- Every group element becomes a table of its fields, named by their tags. -->
  <xsl:template match="input_parameters|results|Pointselection_Parameters|region_details">
    <h3>
      <xsl:choose>
        <xsl:when test="self::input_parameters">Input parameters</xsl:when>
        <xsl:when test="self::results">Results</xsl:when>
        <xsl:when test="self::Pointselection_Parameters">Selected point</xsl:when>
        <xsl:otherwise>Selected region</xsl:otherwise>
      </xsl:choose>
    </h3>
    <table class="fields">
      <xsl:for-each select="*">
        <tr>
          <th><xsl:value-of select="translate(local-name(), '_', ' ')"/></th>
          <td><xsl:value-of select="."/></td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template match="view">
    <xsl:if test="string(image) != ''">
      <div class="view"><img src="{image}" alt="{../identity}"/></div>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
