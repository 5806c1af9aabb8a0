spec = message
gCurrentDefaultStyle = { x = message.type, name = message.name }
