/*
 * Owns one instance of each of the four tools and hands out references, so callers share the same
 * tools and their state.
 */
#include "DescriptionTools.h"

#include "CImpulseDescInterface.h"
#include "CJointDefDescInterface.h"
#include "CJointDescInterface.h"
#include "CShapeDescInterface.h"

namespace {

CShapeDescInterface g_shapeTool;
CJointDefDescInterface g_jointDefinitionTool;
CImpulseDescInterface g_impulseTool;
CJointDescInterface g_jointTool;

}  // namespace

DescriptionTools GetDescriptionTools()
{
    return {g_shapeTool, g_jointDefinitionTool, g_impulseTool, g_jointTool};
}
