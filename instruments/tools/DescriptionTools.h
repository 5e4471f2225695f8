#pragma once
// The four description tools, made once with the program. The tool manager's table holds only the body tool,
// so in the game they receive no input; tests hand them to a manager with ToolManager::AddTool.
class CImpulseDescInterface;
class CJointDefDescInterface;
class CJointDescInterface;
class CShapeDescInterface;

struct DescriptionTools {
    CShapeDescInterface& shape;
    CJointDefDescInterface& jointDefinition;
    CImpulseDescInterface& impulse;
    CJointDescInterface& joint;
};

DescriptionTools GetDescriptionTools();
